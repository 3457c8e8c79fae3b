// The rule files behind the window's rule list: loading, saving, adding and deleting.
#include "app/rule_store.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "app/rule_file_messages.h"
#include "app/stale_temporary_files.h"
#include "engine/file_io.h"
#include "messages/failure_text.h"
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

// The active rule file read for an edit: an object with a "rules" array is enough.
RuleDocument load_for_edit(const std::string& path) {
  return load_rule_file(path, RuleFileStrictness::rules_array);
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

// Why the active rule file could not be read for an edit, for standard error.
std::string edit_read_problem_text(const RuleFileError& error) {
  switch (error.kind()) {
    case RuleFileError::Kind::unreadable:
      return describe(error.file_failure());
    case RuleFileError::Kind::not_rule_file:
      return error.path() + ": 没有 \"rules\" 数组";
    default:
      return error.path() + ": " + rule_file_problem_text(error);
  }
}

// Runs an edit or a write of a rule file: the words for what kept it from being done, or
// nothing. `form_prefix` goes before the words for a text that is not UTF-8.
template <typename Work>
std::optional<std::string> problem_of(Work&& work, const std::string& form_prefix = {}) {
  try {
    work();
    return std::nullopt;
  } catch (const RuleFileError& e) {
    return edit_read_problem_text(e);
  } catch (const FileError& e) {
    return describe(e);
  } catch (const BackupFirstError& e) {
    return e.what();
  } catch (const RuleFormError& e) {
    return form_prefix + rule_form_problem_text(e);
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

void RuleStore::remove_leftover_temporary_files() {
  remove_stale_temporary_files(".");
}

void RuleStore::initialize_config() {
  try {
    create_file_exclusively(kDefaultRuleFileName, kCreationForm);
  } catch (const FileError& e) {
    callbacks_.error_line("无法创建默认规则文件: " + describe(e));
  }
}

void RuleStore::load_initial_rules() {
  if (!path_exists(kDefaultRuleFileName)) return;
  RuleSet rules;
  try {
    rules = load_rule_file(kDefaultRuleFileName, RuleFileStrictness::rule_objects).rules();
  } catch (const RuleFileError& e) {
    if (e.kind() == RuleFileError::Kind::unreadable) {
      callbacks_.error_line("无法读取默认规则文件: " + describe(e.file_failure()));
      return;
    }
    std::string text = "配置文件格式错误";
    try {
      text += "，原文件已备份到 " +
              absolute_text(back_up_file_bytes(kDefaultRuleFileName, e.file_bytes()));
    } catch (const FileError& backup_error) {
      default_file_bytes_to_back_up_ = e.file_bytes();
      text += "，原文件暂未能备份（" + describe(backup_error) +
              "），在写入该文件之前会再次备份";
    }
    callbacks_.error_box("错误", text + "\n" + rule_file_problem_text(e));
    return;
  }
  for (const Rule& rule : rules) callbacks_.append_row(rule_row(rule));
}

void RuleStore::load_last_imported_rules() {
  const std::optional<std::string> path = recorded_rule_file();
  if (!path || path->empty() || !path_exists(*path)) return;
  RuleSet rules;
  try {
    rules = load_rule_file(*path, RuleFileStrictness::rule_objects).rules();
  } catch (const RuleFileError& e) {
    callbacks_.error_box("错误", "加载规则文件失败: " + rule_file_problem_text(e));
    return;
  }
  callbacks_.replace_rows(rule_rows(rules));
  last_imported_rule_file_ = *path;
}

RuleSet RuleStore::current_rules() const {
  return get_current_rules(callbacks_.read_rows(), callbacks_.error_box);
}

bool RuleStore::save_current_rules() {
  const std::string path = active_rule_file();
  const RuleSet rules = current_rules();
  std::optional<KeptRules> kept;
  const std::optional<std::string> problem = problem_of([&] {
    const RuleFileLock lock(path);
    const std::string bytes = full_form(rules);
    if (rules.empty()) kept = keep_rules_before_emptying(path);
    write_rule_file(path, bytes);
  });
  if (!problem) {
    // The file now holds the rows as they stand.
    if (out_for_editing_) out_for_editing_->element = out_for_editing_->row;
    if (kept) {
      const std::string count = std::to_string(kept->count);
      callbacks_.error_line("保存的规则列表为空，" + path + " 中原有的 " + count +
                            " 条规则已备份到 " + kept->backup);
      callbacks_.set_status("规则保存成功（原有 " + count + " 条规则已备份到 " + kept->backup +
                            "）");
    } else {
      callbacks_.set_status("规则保存成功");
    }
    return true;
  }
  callbacks_.error_box("保存错误", "无法保存规则: " + *problem);
  callbacks_.set_status("规则保存失败");
  return false;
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
  // A rule out for editing goes back to its place, in the list and in the file.
  std::optional<std::size_t> element;
  if (out_for_editing_) {
    const std::size_t rows = callbacks_.read_rows().size();
    callbacks_.insert_row(std::min(out_for_editing_->row, rows), rule_row(rule));
    element = out_for_editing_->element.value_or(out_for_editing_->row);
    out_for_editing_.reset();
  } else {
    callbacks_.append_row(rule_row(rule));
  }

  const std::string path = active_rule_file();
  bool already_there = false;
  const std::optional<std::string> problem = problem_of(
      [&] {
        const RuleFileLock lock(path);
        RuleDocument document = load_for_edit(path);
        already_there = document.holds_exactly(rule);
        if (!already_there) {
          if (element) {
            document.insert_rule(*element, rule);
          } else {
            document.append_rule(rule);
          }
          write_rule_file(path, add_merge_form(document));
        }
      },
      path + ": ");
  if (problem) {
    // The row stays in the list (the next save of the list writes it); the user must know
    // that the file does not hold it yet.
    report_unwritten_edit("添加规则未写入文件: ", "规则未保存：无法写入规则文件",
                          "规则已加入列表，但没有写入规则文件，下次启动时将不在列表中:", *problem);
    return false;
  }
  if (already_there) {
    callbacks_.info_box("提示", "该规则已存在，无需重复添加");
    return false;
  }
  callbacks_.set_status("规则已添加并保存到文件");
  return true;
}

void RuleStore::report_unwritten_edit(const std::string& line, const std::string& status,
                                      const std::string& box, const std::string& problem) {
  callbacks_.error_line(line + problem);
  callbacks_.set_status(status);
  callbacks_.error_box("错误", box + "\n" + problem);
}

void RuleStore::delete_rule_at(std::size_t index, const std::string& deleted_row) {
  const std::optional<std::size_t> element = delete_element_for_row(index, deleted_row);
  // The rule out for editing keeps its place among the rows and elements that stay.
  if (out_for_editing_) {
    if (index < out_for_editing_->row) --out_for_editing_->row;
    std::optional<std::size_t>& kept = out_for_editing_->element;
    if (element && kept && *element < *kept) --*kept;
  }
}

void RuleStore::take_out_rule_at(std::size_t index, const std::string& taken_row) {
  out_for_editing_ = EditPlace{index, delete_element_for_row(index, taken_row)};
}

std::optional<std::size_t> RuleStore::delete_element_for_row(std::size_t index,
                                                             const std::string& deleted_row) {
  const std::string path = active_rule_file();
  std::optional<std::size_t> chosen;
  const std::optional<std::string> problem = problem_of(
      [&] {
        const RuleFileLock lock(path);
        RuleDocument document = load_for_edit(path);
        const std::optional<std::size_t> element = element_to_delete(document, index, deleted_row);
        if (!element) return;
        document.erase_rule(*element);
        write_rule_file(path, delete_form(document));
        chosen = element;
      },
      path + ": ");
  if (problem) {
    report_unwritten_edit("删除规则未写入文件: ", "删除未保存：无法写入规则文件",
                          "规则已从列表中删除，但规则文件没有改写，下次启动时它还会出现:", *problem);
    return std::nullopt;
  }
  if (!chosen) {
    callbacks_.error_line("删除规则未写入文件: " + path + " 中没有这条规则: " + deleted_row);
  }
  return chosen;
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
  RuleSet rules;
  try {
    rules = load_rule_file(chosen_path, RuleFileStrictness::rule_objects).rules();
  } catch (const RuleFileError& e) {
    if (e.kind() == RuleFileError::Kind::unreadable) {
      callbacks_.error_line("导入规则失败: " + describe(e.file_failure()));
    } else {
      callbacks_.error_box("错误", "文件格式不正确或损坏: " + rule_file_problem_text(e));
    }
    return;
  }
  callbacks_.replace_rows(rule_rows(rules));
  out_for_editing_.reset();
  last_imported_rule_file_ = chosen_path;
  save_current_rules();
  try {
    replace_file_atomically(kLastImportRecordFile, last_import_record_form(chosen_path));
  } catch (const FileError& e) {
    report_unsaved_record(describe(e));
  } catch (const RuleFormError& e) {
    report_unsaved_record(rule_form_problem_text(e));
  }
}

void RuleStore::report_unsaved_record(const std::string& problem) {
  callbacks_.error_line("无法写入导入记录: " + problem);
  callbacks_.error_box("错误", "规则已导入，但无法记下导入的规则文件，下次启动时不会自动载入它:\n" +
                                   problem);
}

}  // namespace quillmere
