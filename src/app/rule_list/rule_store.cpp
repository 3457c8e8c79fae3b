// The rule files behind the window's rule list: loading, saving, adding and deleting.
#include "app/rule_list/rule_store.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "app/rule_list/stale_temporary_files.h"
#include "engine/file_io.h"
#include "messages/failure_text.h"
#include "messages/rule_file_text.h"
#include "rule_sets/last_import_record.h"
#include "rule_sets/rule_file_backup.h"
#include "rule_sets/rule_file_forms.h"
#include "rule_sets/rule_file_loading.h"
#include "rule_sets/rule_file_lock.h"
#include "rule_sets/rule_file_names.h"
#include "rule_sets/rule_rows.h"
#include "text/unicode_white_space.h"

namespace quillmere {

namespace {

const std::string kDefaultRuleFileName(kDefaultRuleFile);

// The backup that must come before a write over a broken default rule file failed; the
// text says why.
class BackupFirstError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rule file may not be written (see is_read_only_file); the text says which.
class ReadOnlyRuleFileError : public std::runtime_error {
 public:
  explicit ReadOnlyRuleFileError(const std::string& path)
      : std::runtime_error(path + " 是只读文件（没有写权限），没有改写它") {}
};

// The rule file changed since this window last read or wrote it, and the edit could not
// tell where its rule is in it.
class ChangedRuleFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool read_only_at(const std::string& path) {
  return is_read_only_file(resolve_link_target(path));
}

// The file's bytes as they are now; nothing when no file is there. Throws FileError when
// something is there that cannot be read.
std::optional<std::string> bytes_now(const std::string& path) {
  if (!path_exists(path)) return std::nullopt;
  return read_file_bytes(path);
}

// The rows of the rules a rule file's bytes hold; none when they hold no valid rule file.
std::optional<std::vector<std::string>> rows_of_bytes(const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  try {
    return rule_rows(parse_rule_file(*bytes, RuleFileStrictness::rule_objects).rules());
  } catch (const RuleFileError&) {
    return std::nullopt;
  }
}

std::string changed_by_another_text(const std::string& path) {
  return path + " 已被其他窗口或编辑器改动";
}

bool names_default_rule_file(const std::string& path) {
  if (path == kDefaultRuleFileName) return true;
  std::error_code ec;
  return std::filesystem::equivalent(native_path(path), native_path(kDefaultRuleFileName), ec);
}

std::string absolute_text(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(native_path(path), ec);
  if (ec) return path;
  const std::u8string text = absolute.lexically_normal().u8string();
  return std::string(text.begin(), text.end());
}

// The rules a save of an empty list was about to write over, kept in a backup.
struct KeptRules {
  std::size_t count;
  std::string backup;  // absolute path text
};

// Before an empty rule list is written over the rule file at `path`: when that file holds
// at least one element in its "rules" array, its bytes are copied beside it (see
// back_up_file_bytes). Nothing when the file is missing, unreadable or not a rule file.
// Throws BackupFirstError when the copy cannot be made.
std::optional<KeptRules> keep_rules_before_emptying(const std::string& path) {
  std::string bytes;
  std::size_t count = 0;
  try {
    bytes = read_file_bytes(path);
    count = parse_rule_file(bytes, RuleFileStrictness::rules_array).rule_count();
  } catch (const FileError&) {
    return std::nullopt;
  } catch (const RuleFileError&) {
    return std::nullopt;
  }
  if (count == 0) return std::nullopt;
  try {
    return KeptRules{count, absolute_text(back_up_file_bytes(path, bytes))};
  } catch (const FileError& e) {
    throw BackupFirstError("无法先备份原有的 " + std::to_string(count) + " 条规则: " + describe(e));
  }
}

// The element of the rules array that a deleted row stands for. The list and the file can
// drift apart: the element at the row's position only when it holds the deleted rule,
// else the nearest one that does (the lower one on a tie); nothing when none does.
std::optional<std::size_t> element_to_delete(const RuleDocument& document, std::size_t index,
                                             const std::string& deleted_row) {
  std::optional<std::size_t> chosen;
  std::size_t best_distance = std::numeric_limits<std::size_t>::max();
  for (std::size_t i = 0; i < document.rule_count(); ++i) {
    const std::size_t distance = i > index ? i - index : index - i;
    if (distance >= best_distance) continue;
    const std::optional<Rule> rule = document.rule_at(i);
    if (rule && rule_row(*rule) == deleted_row) {
      chosen = i;
      best_distance = distance;
    }
  }
  return chosen;
}

// Runs an edit or a write of a rule file: the words for what kept it from being done, or
// nothing. `form_prefix` goes before the words for a text that is not UTF-8.
template <typename Work>
std::optional<std::string> problem_of(Work&& work, const std::string& form_prefix = {}) {
  try {
    work();
    return std::nullopt;
  } catch (const RuleFileError& e) {
    if (e.is<RuleTextNotUtf8>()) return form_prefix + describe(e, RuleFileWording::window);
    return describe(e, RuleFileWording::window_edit);
  } catch (const FileError& e) {
    return describe(e);
  } catch (const BackupFirstError& e) {
    return e.what();
  } catch (const ReadOnlyRuleFileError& e) {
    return e.what();
  } catch (const ChangedRuleFileError& e) {
    return e.what();
  }
}

}  // namespace

RuleStore::RuleStore(RuleListCallbacks callbacks) : callbacks_(std::move(callbacks)) {}

std::string RuleStore::active_rule_file() const {
  if (last_imported_rule_file_ && !last_imported_rule_file_->empty())
    return *last_imported_rule_file_;
  return kDefaultRuleFileName;
}

void RuleStore::write_rule_file(const std::string& path, const std::string& bytes) {
  if (read_only_at(path)) throw ReadOnlyRuleFileError(path);
  if (default_file_bytes_to_back_up_ && names_default_rule_file(path)) {
    try {
      back_up_file_bytes(kDefaultRuleFileName, *default_file_bytes_to_back_up_);
    } catch (const FileError& e) {
      throw BackupFirstError("无法先备份格式错误的原文件: " + describe(e));
    }
    default_file_bytes_to_back_up_.reset();
  }
  // A link keeps naming the file it names: the new file replaces the link's target.
  replace_file_atomically(resolve_link_target(path), bytes);
}

bool RuleStore::changed_by_another(const std::string& path,
                                   const std::optional<std::string>& bytes) const {
  return known_file_ && known_file_->path == path && known_file_->bytes != bytes;
}

void RuleStore::remember_file(const std::string& path, std::optional<std::string> bytes) {
  known_file_ = KnownFile{path, std::move(bytes)};
}

bool RuleStore::rows_are_known_rules(const std::vector<std::string>& rows) const {
  if (!known_file_) return false;
  // A file that held no valid rule file left the list empty.
  return rows == rows_of_bytes(known_file_->bytes).value_or(std::vector<std::string>{});
}

void RuleStore::take_in_rules(const RuleSet& rules) {
  callbacks_.replace_rows(rule_rows(rules));
  out_for_editing_.reset();
}

void RuleStore::report_read_only(const std::string& path, const std::string& status) {
  const std::string text = ReadOnlyRuleFileError(path).what();
  callbacks_.error_line(status + ": " + text);
  callbacks_.set_status(status);
  callbacks_.error_box("规则文件只读", text + "，规则列表也没有改动。");
}

void RuleStore::remove_leftover_temporary_files() {
  remove_stale_temporary_files(".");
}

void RuleStore::initialize_config() {
  try {
    if (create_file_exclusively(kDefaultRuleFileName, kCreationForm))
      remember_file(kDefaultRuleFileName, std::string(kCreationForm));
  } catch (const FileError& e) {
    callbacks_.error_line("无法创建默认规则文件: " + describe(e));
  }
}

void RuleStore::load_initial_rules() {
  if (!path_exists(kDefaultRuleFileName)) {
    remember_file(kDefaultRuleFileName, std::nullopt);
    return;
  }
  RuleSet rules;
  std::string bytes;
  try {
    bytes = read_rule_file_bytes(kDefaultRuleFileName);
    rules = parse_rule_file(bytes, RuleFileStrictness::rule_objects).rules();
    remember_file(kDefaultRuleFileName, bytes);
  } catch (const RuleFileError& e) {
    if (e.is<RuleFileUnreadable>()) {
      callbacks_.error_line("无法读取默认规则文件: " + describe(e, RuleFileWording::window));
      return;
    }
    remember_file(kDefaultRuleFileName, bytes);
    std::string text = "配置文件格式错误";
    try {
      text += "，原文件已备份到 " +
              absolute_text(back_up_file_bytes(kDefaultRuleFileName, bytes));
    } catch (const FileError& backup_error) {
      default_file_bytes_to_back_up_ = bytes;
      text += "，原文件暂未能备份（" + describe(backup_error) +
              "），在写入该文件之前会再次备份";
    }
    callbacks_.error_box("错误", text + "\n" + describe(e, RuleFileWording::window));
    return;
  }
  for (const Rule& rule : rules) callbacks_.append_row(rule_row(rule));
}

void RuleStore::load_last_imported_rules() {
  const std::optional<std::string> path = recorded_rule_file();
  if (!path || path->empty() || !path_exists(*path)) return;
  std::optional<LoadedRuleFile> loaded;
  try {
    loaded.emplace(read_rule_file(*path, RuleFileStrictness::rule_objects));
  } catch (const RuleFileError& e) {
    callbacks_.error_box("错误", "加载规则文件失败: " + describe(e, RuleFileWording::window));
    return;
  }
  callbacks_.replace_rows(rule_rows(loaded->document.rules()));
  last_imported_rule_file_ = *path;
  remember_file(*path, std::move(loaded->bytes));
}

RuleSet RuleStore::current_rules() const {
  return get_current_rules(callbacks_.read_rows(), callbacks_.error_box);
}

struct RuleStore::SaveOutcome {
  enum class Kind {
    written,     // the rows were written
    same_rules,  // the changed file already held the rows' rules: left as it is
    taken_in,    // the changed file's rules replaced the rows: not written
    to_ask,      // the changed file and the rows both have changes of their own
  } kind = Kind::written;
  std::optional<KeptRules> emptied;             // the rules an empty save wrote over
  std::optional<std::string> import_backup;     // the imported file before its rewrite
  std::optional<std::string> changed_backup;    // the changed file before the rows went in
  std::size_t taken_in = 0;                     // the number of rules taken in
};

bool RuleStore::save_current_rules() { return save_rows(SaveOccasion::button); }

bool RuleStore::save_current_rules_before_run() { return save_rows(SaveOccasion::run); }

bool RuleStore::save_rows(SaveOccasion occasion) {
  const std::string path = active_rule_file();
  const std::vector<std::string> rows = callbacks_.read_rows();
  const RuleSet rules = get_current_rules(rows, callbacks_.error_box);
  SaveOutcome outcome;
  // Writes the rows, first keeping the file as it is `now` when `backup_first`.
  const auto write_rows = [&](const std::optional<std::string>& now, bool backup_first) {
    const std::string bytes = full_form(rules);
    if (read_only_at(path)) throw ReadOnlyRuleFileError(path);  // before any backup
    if (backup_first && now) {
      try {
        outcome.changed_backup = absolute_text(back_up_file_bytes(path, *now));
      } catch (const FileError& e) {
        throw BackupFirstError("无法先备份被改动的规则文件: " + describe(e));
      }
    } else if (occasion == SaveOccasion::import && now && *now != bytes) {
      try {
        outcome.import_backup = absolute_text(back_up_file_bytes(path, *now));
      } catch (const FileError& e) {
        throw BackupFirstError("无法先备份导入的原文件: " + describe(e));
      }
    } else if (rules.empty()) {
      outcome.emptied = keep_rules_before_emptying(path);
    }
    write_rule_file(path, bytes);
    remember_file(path, bytes);
  };
  // The file's rules replace the rows; false when the file holds no valid rule file.
  const auto take_in = [&](const std::optional<std::string>& now) {
    if (!now) return false;
    try {
      const RuleSet file_rules = parse_rule_file(*now, RuleFileStrictness::rule_objects).rules();
      take_in_rules(file_rules);
      remember_file(path, now);
      outcome.kind = SaveOutcome::Kind::taken_in;
      outcome.taken_in = file_rules.size();
      return true;
    } catch (const RuleFileError&) {
      return false;
    }
  };

  std::optional<std::string> problem = problem_of([&] {
    const RuleFileLock lock(path);
    std::optional<std::string> now;
    bool readable = true;
    try {
      now = bytes_now(path);
    } catch (const FileError&) {
      readable = false;  // nothing to compare with: the write says what is wrong
    }
    // A file another writer removed holds nothing that the write could lose.
    if (!readable || !changed_by_another(path, now) || !now) {
      write_rows(readable ? now : std::nullopt, false);
      return;
    }
    const std::optional<std::vector<std::string>> file_rows = rows_of_bytes(now);
    if (!file_rows) {
      write_rows(now, true);  // no rules to take in: keep the file, then write
    } else if (*file_rows == rows) {
      remember_file(path, now);
      outcome.kind = SaveOutcome::Kind::same_rules;
    } else if (rows_are_known_rules(rows)) {
      take_in(now);
    } else {
      outcome.kind = SaveOutcome::Kind::to_ask;
    }
  });
  if (!problem && outcome.kind == SaveOutcome::Kind::to_ask) {
    // No box while the lock is held: ask, then look at the file again.
    const bool take_file_rules = callbacks_.ask_yes_no(
        "规则文件已被改动",
        path + " 在本窗口上次读写之后被其他窗口或编辑器改动过，其中的规则与规则列表不同。\n\n"
               "是：载入文件中的规则，替换规则列表（不写文件）\n"
               "否：先把文件备份为 " + path + ".bak，再把规则列表写入文件");
    outcome.kind = SaveOutcome::Kind::written;
    problem = problem_of([&] {
      const RuleFileLock lock(path);
      const std::optional<std::string> now = bytes_now(path);
      if (take_file_rules && take_in(now)) return;
      write_rows(now, true);
    });
  }
  if (problem) {
    callbacks_.error_box("保存错误", "无法保存规则: " + *problem);
    callbacks_.set_status(read_only_at(path) ? "规则保存失败：规则文件是只读的" : "规则保存失败");
    return false;
  }

  // The file now holds the rows as they stand.
  if (out_for_editing_) out_for_editing_->element = out_for_editing_->row;
  std::string status = "规则保存成功";
  std::string notice;  // also in a box before a run
  if (outcome.kind == SaveOutcome::Kind::taken_in) {
    status = changed_by_another_text(path) + "，已将其中的 " + std::to_string(outcome.taken_in) +
             " 条规则载入规则列表";
    notice = status;
  } else if (outcome.emptied) {
    const std::string count = std::to_string(outcome.emptied->count);
    callbacks_.error_line("保存的规则列表为空，" + path + " 中原有的 " + count +
                          " 条规则已备份到 " + outcome.emptied->backup);
    status = "规则保存成功（原有 " + count + " 条规则已备份到 " + outcome.emptied->backup + "）";
    notice = "规则列表为空，" + path + " 中原有的 " + count + " 条规则已备份到 " +
             outcome.emptied->backup;
  } else if (outcome.changed_backup) {
    callbacks_.error_line(changed_by_another_text(path) + "，其内容已备份到 " +
                          *outcome.changed_backup + "，然后写入了规则列表");
    status = "规则保存成功（" + changed_by_another_text(path) + "，其内容已备份到 " +
             *outcome.changed_backup + "）";
    notice = changed_by_another_text(path) + "，其内容已备份到 " + *outcome.changed_backup +
             "，然后写入了规则列表";
  } else if (outcome.import_backup) {
    callbacks_.error_line("导入的规则文件 " + path + " 已改写为标准格式，原文件已备份到 " +
                          *outcome.import_backup);
    status = "规则保存成功（导入的文件已改写为标准格式，原文件已备份到 " +
             *outcome.import_backup + "）";
  }
  callbacks_.set_status(status);
  if (occasion == SaveOccasion::run && !notice.empty()) callbacks_.info_box("提示", notice);
  return true;
}

bool RuleStore::add_rule_to_config(std::string_view find_box_text,
                                   std::string_view replace_box_text) {
  Rule rule{trim_unicode_white_space(find_box_text), trim_unicode_white_space(replace_box_text)};
  if (rule.find.empty() || rule.replace.empty()) {
    callbacks_.error_box("错误", "查找和替换的文本不能为空");
    return false;
  }
  if (rule.find.find(kRuleRowSeparator) != std::string::npos ||
      rule.replace.find(kRuleRowSeparator) != std::string::npos) {
    callbacks_.error_box("错误",
                         "查找和替换的文本不能包含“ -> ”（前后各带一个空格的箭头），"
                         "否则这条规则无法从规则列表中读回");
    return false;
  }
  const std::string path = active_rule_file();
  if (read_only_at(path)) {
    report_read_only(path, "规则未添加：规则文件是只读的");
    return false;
  }
  // The rows before this add, to tell whether the list was in step with the file.
  const std::vector<std::string> rows_before = callbacks_.read_rows();
  // A rule out for editing goes back to its place, in the list and in the file.
  std::optional<std::size_t> element;
  if (out_for_editing_) {
    callbacks_.insert_row(std::min(out_for_editing_->row, rows_before.size()), rule_row(rule));
    element = out_for_editing_->element.value_or(out_for_editing_->row);
    out_for_editing_.reset();
  } else {
    callbacks_.append_row(rule_row(rule));
  }

  bool already_there = false;
  std::optional<RuleSet> taken_in;  // the changed file's rules, now the rows
  const std::optional<std::string> problem = problem_of(
      [&] {
        const RuleFileLock lock(path);
        LoadedRuleFile loaded = read_rule_file(path, RuleFileStrictness::rules_array);
        RuleDocument& document = loaded.document;
        // Another writer changed the file: a place in it taken from this window's list
        // may now hold another rule, so the rule goes to the end. The list takes the
        // file's rules in when it had no changes of its own; otherwise it stays as it is
        // and the next save sees the difference.
        const bool changed = changed_by_another(path, loaded.bytes);
        const bool in_step = !changed || rows_are_known_rules(rows_before);
        already_there = document.holds_exactly(rule);
        std::optional<std::string> written;
        if (!already_there) {
          if (element && !changed) {
            document.insert_rule(*element, rule);
          } else {
            document.append_rule(rule);
          }
          written = add_merge_form(document);
          write_rule_file(path, *written);
        }
        if (!in_step) return;
        remember_file(path, written ? *written : loaded.bytes);
        if (changed) taken_in = document.rules();
      },
      path + ": ");
  if (problem) {
    // The row stays in the list (the next save of the list writes it); the user must know
    // that the file does not hold it yet.
    report_unwritten_edit("添加规则未写入文件: ", "规则未保存：无法写入规则文件",
                          "规则已加入列表，但没有写入规则文件，下次启动时将不在列表中:", *problem);
    return false;
  }
  if (taken_in) take_in_rules(*taken_in);
  const std::string taken_in_text =
      taken_in ? "（" + changed_by_another_text(path) + "，规则列表已载入其中的规则）" : "";
  if (already_there) {
    if (taken_in) callbacks_.set_status(changed_by_another_text(path) + "，规则列表已载入其中的规则");
    callbacks_.info_box("提示", "该规则已存在，无需重复添加");
    return false;
  }
  callbacks_.set_status("规则已添加并保存到文件" + taken_in_text);
  return true;
}

void RuleStore::report_unwritten_edit(const std::string& line, const std::string& status,
                                      const std::string& box, const std::string& problem) {
  callbacks_.error_line(line + problem);
  callbacks_.set_status(status);
  callbacks_.error_box("错误", box + "\n" + problem);
}

void RuleStore::delete_rule_at(std::size_t index, const std::string& deleted_row) {
  const DeleteOutcome outcome =
      delete_element_for_row(index, deleted_row, "删除未执行：规则文件是只读的");
  if (outcome.refused) return;
  if (outcome.taken_in) {
    // The rows are the file's now: the place of a rule out for editing is lost with them.
    out_for_editing_.reset();
    return;
  }
  // The rule out for editing keeps its place among the rows and elements that stay.
  if (out_for_editing_) {
    if (index < out_for_editing_->row) --out_for_editing_->row;
    std::optional<std::size_t>& kept = out_for_editing_->element;
    if (outcome.element && kept && *outcome.element < *kept) --*kept;
  }
}

void RuleStore::take_out_rule_at(std::size_t index, const std::string& taken_row) {
  const DeleteOutcome outcome =
      delete_element_for_row(index, taken_row, "修改未执行：规则文件是只读的");
  if (outcome.refused) return;
  if (outcome.taken_in) {
    // The rule goes back where it was among the file's rules, when the file had it.
    if (outcome.row) out_for_editing_ = EditPlace{*outcome.row, outcome.element};
    return;
  }
  out_for_editing_ = EditPlace{index, outcome.element};
}

namespace {

// Where a deleted row's rule is in a rule file that another writer changed: the rows
// `rows_before` (with the deleted one at `index`) stood for the file's rules before the
// change. The rule is the k-th of its text in the list; it is the k-th of its text in
// the file when the file holds as many rules of that text as the list did, and otherwise
// it cannot be told apart. The element's index, or nothing.
std::optional<std::size_t> element_in_changed_file(const RuleDocument& document,
                                                   const std::vector<std::string>& rows_before,
                                                   std::size_t index) {
  const std::string& row = rows_before.at(index);
  const auto before_it = rows_before.begin() + static_cast<std::ptrdiff_t>(index);
  const std::size_t k = static_cast<std::size_t>(std::count(rows_before.begin(), before_it, row));
  const std::size_t in_list = static_cast<std::size_t>(std::count(rows_before.begin(), rows_before.end(), row));
  std::vector<std::size_t> in_file;
  for (std::size_t i = 0; i < document.rule_count(); ++i) {
    const std::optional<Rule> rule = document.rule_at(i);
    if (rule && rule_row(*rule) == row) in_file.push_back(i);
  }
  if (in_file.size() != in_list) return std::nullopt;
  return in_file[k];
}

// The place among a document's rules (elements that are rules) of element `element`.
std::size_t rule_place(const RuleDocument& document, std::size_t element) {
  std::size_t place = 0;
  for (std::size_t i = 0; i < element; ++i) {
    if (document.rule_at(i)) ++place;
  }
  return place;
}

}  // namespace

RuleStore::DeleteOutcome RuleStore::delete_element_for_row(std::size_t index,
                                                           const std::string& deleted_row,
                                                           const std::string& read_only_status) {
  const std::string path = active_rule_file();
  DeleteOutcome outcome;
  if (read_only_at(path)) {
    // Nothing changes: the row the window took out goes back.
    callbacks_.insert_row(std::min(index, callbacks_.read_rows().size()), deleted_row);
    report_read_only(path, read_only_status);
    outcome.refused = true;
    return outcome;
  }
  std::vector<std::string> rows_before = callbacks_.read_rows();
  rows_before.insert(rows_before.begin() + static_cast<std::ptrdiff_t>(std::min(index, rows_before.size())),
                     deleted_row);
  std::optional<RuleSet> taken_in;  // the changed file's rules, to become the rows
  const std::optional<std::string> problem = problem_of(
      [&] {
        const RuleFileLock lock(path);
        LoadedRuleFile loaded = read_rule_file(path, RuleFileStrictness::rules_array);
        RuleDocument& document = loaded.document;
        if (!changed_by_another(path, loaded.bytes)) {
          const std::optional<std::size_t> element = element_to_delete(document, index, deleted_row);
          if (!element) return;
          document.erase_rule(*element);
          const std::string written = delete_form(document);
          write_rule_file(path, written);
          remember_file(path, written);
          outcome.element = element;
          return;
        }
        // Another writer changed the file: the row's position says nothing about it any
        // more, and only a list that was in step with the file can say which rule it was.
        if (!rows_are_known_rules(rows_before)) {
          throw ChangedRuleFileError(path +
                                     " 在本窗口上次读写之后被其他窗口或编辑器改动过，"
                                     "为免删错规则没有改写它（下次保存时会询问如何处理）");
        }
        const std::optional<std::size_t> element =
            element_in_changed_file(document, rows_before, std::min(index, rows_before.size() - 1));
        if (element) {
          outcome.row = rule_place(document, *element);
          document.erase_rule(*element);
          const std::string written = delete_form(document);
          write_rule_file(path, written);
          remember_file(path, written);
          outcome.element = element;
        } else {
          remember_file(path, loaded.bytes);
        }
        taken_in = document.rules();
      },
      path + ": ");
  if (problem) {
    report_unwritten_edit("删除规则未写入文件: ", "删除未保存：无法写入规则文件",
                          "规则已从列表中删除，但规则文件没有改写，下次启动时它还会出现:", *problem);
    return outcome;
  }
  if (taken_in) {
    take_in_rules(*taken_in);
    outcome.taken_in = true;
    const std::string status =
        outcome.element
            ? "规则已删除；" + changed_by_another_text(path) + "，规则列表已载入文件中的规则"
            : changed_by_another_text(path) +
                  "，规则列表已载入文件中的规则；要删除的规则在文件中已没有或认不出是哪一条，"
                  "没有从文件中删除";
    callbacks_.set_status(status);
    return outcome;
  }
  if (!outcome.element) {
    callbacks_.error_line("删除规则未写入文件: " + path + " 中没有这条规则: " + deleted_row);
  }
  return outcome;
}

void RuleStore::save_rules(const RuleSet& rules, const std::string& chosen_path) {
  if (chosen_path.empty()) {
    callbacks_.info_box("取消", "保存操作已取消");
    return;
  }
  const std::optional<std::string> problem = problem_of([&] {
    const RuleFileLock lock(chosen_path);
    write_rule_file(chosen_path, full_form(rules));
  });
  if (!problem) {
    callbacks_.info_box("成功", "规则已成功保存到文件");
    return;
  }
  callbacks_.error_box("错误", "保存规则失败: " + *problem);
}

void RuleStore::load_rules(const std::string& chosen_path) {
  if (chosen_path.empty()) return;
  std::optional<LoadedRuleFile> loaded;
  try {
    loaded.emplace(read_rule_file(chosen_path, RuleFileStrictness::rule_objects));
  } catch (const RuleFileError& e) {
    if (e.is<RuleFileUnreadable>()) {
      callbacks_.error_line("导入规则失败: " + describe(e, RuleFileWording::window));
    } else {
      callbacks_.error_box("错误", "文件格式不正确或损坏: " + describe(e, RuleFileWording::window));
    }
    return;
  }
  callbacks_.replace_rows(rule_rows(loaded->document.rules()));
  out_for_editing_.reset();
  last_imported_rule_file_ = chosen_path;
  remember_file(chosen_path, std::move(loaded->bytes));
  save_rows(SaveOccasion::import);
  try {
    replace_file_atomically(kLastImportRecordFile, last_import_record_form(chosen_path));
  } catch (const FileError& e) {
    report_unsaved_record(describe(e));
  } catch (const RuleFileError& e) {
    report_unsaved_record(describe(e, RuleFileWording::window));
  }
}

void RuleStore::report_unsaved_record(const std::string& problem) {
  callbacks_.error_line("无法写入导入记录: " + problem);
  callbacks_.error_box("错误", "规则已导入，但无法记下导入的规则文件，下次启动时不会自动载入它:\n" +
                                   problem);
}

std::string clear_question_text(std::size_t rows, const std::string& rule_file) {
  return "要清空规则列表中的 " + std::to_string(rows) +
         " 条规则吗？\n\n规则文件 " + rule_file +
         " 要到下次保存或转换时才会随之清空，其中原有的规则会先备份为 " + rule_file + ".bak。";
}

}  // namespace quillmere
