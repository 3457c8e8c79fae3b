// The rule files behind the window's rule list: loading, saving, adding and deleting.
#include "rule_sets/rule_store.h"

#include <filesystem>
#include <limits>

#include "engine/file_io.h"
#include "rule_sets/rule_file_backup.h"
#include "rule_sets/rule_file_forms.h"
#include "rule_sets/rule_file_parsing.h"
#include "text/unicode_white_space.h"

namespace quillmere {

namespace {

using nlohmann::ordered_json;

// kDefaultRuleFile as a std::string, for comparing paths and passing to the file calls.
const std::string kDefaultRuleFileName(kDefaultRuleFile);

// Equal text matches at once. Otherwise the two paths are compared as files, so "./txtmd.json"
// matches when the file exists. The error_code turns a missing file or a failed check into false
// instead of an exception.
bool names_default_rule_file(const std::string& path) {
  if (path == kDefaultRuleFileName) return true;
  std::error_code ec;
  return std::filesystem::equivalent(native_path(path), native_path(kDefaultRuleFileName), ec);
}

// Used only for messages. On failure the path comes back unchanged. lexically_normal drops "." and
// ".." parts, and the UTF-8 bytes of the result are copied into a std::string.
std::string absolute_text(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(native_path(path), ec);
  if (ec) return path;
  const std::u8string text = absolute.lexically_normal().u8string();
  return std::string(text.begin(), text.end());
}

// The rule object of the add command equals the new rule only when it has exactly the
// members "find" and "replace" and both hold the same texts.
bool holds_exactly(const ordered_json& element, const Rule& rule) {
  // The duplicate test is exact. An element with an extra member, such as a comment, or with a
  // non-string value counts as a different rule, so the add goes ahead.
  if (!element.is_object() || element.size() != 2) return false;
  const auto find = element.find("find");
  const auto replace = element.find("replace");
  return find != element.end() && replace != element.end() && find->is_string() &&
         replace->is_string() && find->get_ref<const std::string&>() == rule.find &&
         replace->get_ref<const std::string&>() == rule.replace;
}

// The rule object whose row in the list would be `row`.
bool shows_as_row(const ordered_json& element, const std::string& row) {
  if (!element.is_object()) return false;
  const auto find = element.find("find");
  const auto replace = element.find("replace");
  if (find == element.end() || replace == element.end()) return false;
  // Compares the element through rule_text_of and rule_row, the same way the list's rows were
  // built. A numeric find of 5 therefore matches the row "5 -> x".
  return rule_row({rule_text_of(*find), rule_text_of(*replace)}) == row;
}

// Reads and parses the active rule file for an edit; the description of a failure goes
// to `error`.
std::optional<ordered_json> read_rules_document(const std::string& path, std::string& error) {
  // Looser than parse_rule_file: only a "rules" array is required and its elements are not
  // checked, so an edit can work on a file whose elements are malformed. A parse error's message
  // gets the path added; a FileError's message is used as is.
  try {
    ordered_json document = parse_json_text(read_file_bytes(path));
    // When the document is not an object, end() stands in for "no rules member", so the test below
    // treats both cases alike.
    const auto rules = document.is_object() ? document.find("rules") : document.end();
    if (!document.is_object() || rules == document.end() || !rules->is_array()) {
      error = path + ": 没有 \"rules\" 数组";
      return std::nullopt;
    }
    return document;
  } catch (const FileError& e) {
    error = e.what();
  } catch (const RuleFileParseError& e) {
    error = path + ": " + e.what();
  }
  return std::nullopt;
}

}  // namespace

RuleStore::RuleStore(RuleListCallbacks callbacks) : callbacks_(std::move(callbacks)) {}

std::string RuleStore::active_rule_file() const {
  // The recorded import wins only when it is non-empty. Otherwise the default name is used,
  // relative to the current working directory.
  if (last_imported_rule_file_ && !last_imported_rule_file_->empty())
    return *last_imported_rule_file_;
  return kDefaultRuleFileName;
}

bool RuleStore::write_rule_file(const std::string& path, const std::string& bytes,
                                std::string& error) {
  try {
    // A malformed default file whose backup failed at load is backed up before its first
    // overwrite. If that backup fails, the write is abandoned so the original bytes survive. The
    // pending bytes are cleared only after the backup succeeds.
    if (default_file_bytes_to_back_up_ && names_default_rule_file(path)) {
      try {
        back_up_file_bytes(kDefaultRuleFileName, *default_file_bytes_to_back_up_);
      } catch (const FileError& e) {
        error = std::string("无法先备份格式错误的原文件: ") + e.what();
        return false;
      }
      default_file_bytes_to_back_up_.reset();
    }
    replace_file_atomically(path, bytes);
    return true;
  } catch (const FileError& e) {
    error = e.what();
    return false;
  }
}

void RuleStore::initialize_config() {
  try {
    // A failure is reported as a line in the window, not a box, and start-up goes on.
    create_file_exclusively(kDefaultRuleFileName, kCreationForm);
  } catch (const FileError& e) {
    callbacks_.error_line(std::string("无法创建默认规则文件: ") + e.what());
  }
}

void RuleStore::load_initial_rules() {
  // With no default file, the list is left as it is and no message is shown.
  if (!path_exists(kDefaultRuleFileName)) return;
  std::string bytes;
  try {
    bytes = read_file_bytes(kDefaultRuleFileName);
  } catch (const FileError& e) {
    callbacks_.error_line(std::string("无法读取默认规则文件: ") + e.what());
    return;
  }
  ordered_json document;
  try {
    // On a parse error, the original bytes are backed up before anything can overwrite the file.
    // If the backup fails, the bytes are kept in default_file_bytes_to_back_up_ for
    // write_rule_file to try again.
    document = parse_rule_file(bytes);
  } catch (const RuleFileParseError& e) {
    std::string text = "配置文件格式错误";
    try {
      text += "，原文件已备份到 " + absolute_text(back_up_file_bytes(kDefaultRuleFileName, bytes));
    } catch (const FileError& backup_error) {
      default_file_bytes_to_back_up_ = bytes;
      text += std::string("，原文件暂未能备份（") + backup_error.what() +
              "），在写入该文件之前会再次备份";
    }
    callbacks_.error_box("错误", text + "\n" + e.what());
    return;
  }
  // The rows are appended to whatever the list already holds; nothing is replaced.
  for (const Rule& rule : rules_of(document)) callbacks_.append_row(rule_row(rule));
}

void RuleStore::load_last_imported_rules() {
  const std::optional<std::string> path = recorded_rule_file();
  if (!path || path->empty() || !path_exists(*path)) return;
  // The recorded file becomes the active one only when it loads. A failed load shows a box and
  // leaves the default file active.
  if (load_rules_from_path(*path)) last_imported_rule_file_ = *path;
}

bool RuleStore::load_rules_from_path(const std::string& path) {
  RuleSet rules;
  try {
    // Reading and parsing both finish before the list is touched, so a failure leaves the list
    // unchanged.
    rules = rules_of(parse_rule_file(read_file_bytes(path)));
  } catch (const FileError& e) {
    callbacks_.error_box("错误", std::string("加载规则文件失败: ") + e.what());
    return false;
  } catch (const RuleFileParseError& e) {
    callbacks_.error_box("错误", std::string("加载规则文件失败: ") + e.what());
    return false;
  }
  callbacks_.replace_rows(rule_rows(rules));
  return true;
}

RuleSet RuleStore::current_rules() const {
  // The rules come from the list's rows through get_current_rules, which reports problems through
  // the same error box.
  return get_current_rules(callbacks_.read_rows(), callbacks_.error_box);
}

bool RuleStore::save_current_rules() {
  const std::string path = active_rule_file();
  const RuleSet rules = current_rules();
  std::string error;
  bool saved = false;
  try {
    // The whole list is written over the active file in full form. A RuleFormError from building
    // that form is reported like a failed write.
    saved = write_rule_file(path, full_form(rules), error);
  } catch (const RuleFormError& e) {
    error = e.what();
  }
  if (saved) {
    callbacks_.set_status("规则保存成功");
    return true;
  }
  callbacks_.error_box("保存错误", "无法保存规则: " + error);
  callbacks_.set_status("规则保存失败");
  return false;
}

bool RuleStore::add_rule_to_config(std::string_view find_box_text,
                                   std::string_view replace_box_text) {
  // The texts are trimmed of Unicode white space before the checks. A text that is only white
  // space therefore counts as empty.
  Rule rule{trim_unicode_white_space(find_box_text), trim_unicode_white_space(replace_box_text)};
  if (rule.find.empty() || rule.replace.empty()) {
    callbacks_.error_box("错误", "查找和替换的文本不能为空");
    return false;
  }
  // A rule holding " -> " is refused because its row would not cut back into it (see
  // rule_from_row).
  if (rule.find.find(kRuleRowSeparator) != std::string::npos ||
      rule.replace.find(kRuleRowSeparator) != std::string::npos) {
    callbacks_.error_box("错误",
                         "查找和替换的文本不能包含“ -> ”（前后各带一个空格的箭头），"
                         "否则这条规则无法从规则列表中读回");
    return false;
  }
  // The row is added to the list before the file is read. It stays in the list even when the file
  // is unreadable, already holds the rule, or cannot be written.
  callbacks_.append_row(rule_row(rule));

  const std::string path = active_rule_file();
  std::string error;
  // The file is read again for each add rather than rebuilt from the list, so its other members
  // and elements are kept as they are.
  std::optional<ordered_json> document = read_rules_document(path, error);
  if (!document) {
    callbacks_.error_line("添加规则未写入文件: " + error);
    return false;
  }
  ordered_json& rules = (*document)["rules"];
  for (const ordered_json& element : rules) {
    // A duplicate shows a notice and nothing is written.
    if (holds_exactly(element, rule)) {
      callbacks_.info_box("提示", "该规则已存在，无需重复添加");
      return false;
    }
  }
  // The new element has only find and replace and goes at the end of the array.
  ordered_json element = ordered_json::object();
  element["find"] = rule.find;
  element["replace"] = rule.replace;
  rules.push_back(std::move(element));
  bool written = false;
  try {
    written = write_rule_file(path, add_merge_form(*document), error);
  } catch (const RuleFormError& e) {
    error = path + ": " + e.what();
  }
  if (!written) {
    callbacks_.error_line("添加规则未写入文件: " + error);
    return false;
  }
  callbacks_.set_status("规则已添加并保存到文件");
  return true;
}

// index is the deleted row's position in the list; deleted_row is its text.
void RuleStore::delete_rule_at(std::size_t index, const std::string& deleted_row) {
  const std::string path = active_rule_file();
  std::string error;
  std::optional<ordered_json> document = read_rules_document(path, error);
  if (!document) {
    callbacks_.error_line("删除规则未写入文件: " + error);
    return;
  }
  ordered_json& rules = (*document)["rules"];
  // The list and the file can drift apart: remove the element at the row's position only
  // when it holds the deleted rule, else the nearest one that does.
  std::size_t chosen = rules.size();
  // The strict < keeps the lower index on a tie. For example, with index 3 and matches at 1 and 5
  // (both distance 2), element 1 is removed; with matches at 1 and 6, element 1 also wins (2 < 3).
  std::size_t best_distance = std::numeric_limits<std::size_t>::max();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const std::size_t distance = i > index ? i - index : index - i;
    if (distance < best_distance && shows_as_row(rules[i], deleted_row)) {
      chosen = i;
      best_distance = distance;
    }
  }
  if (chosen == rules.size()) {
    callbacks_.error_line("删除规则未写入文件: " + path + " 中没有这条规则: " + deleted_row);
    return;
  }
  // Only one element is removed, even when several show as the same row.
  rules.erase(chosen);
  bool written = false;
  try {
    written = write_rule_file(path, delete_form(*document), error);
  } catch (const RuleFormError& e) {
    error = path + ": " + e.what();
  }
  if (!written) callbacks_.error_line("删除规则未写入文件: " + error);
}

void RuleStore::save_rules_as(const RuleSet& rules, const std::string& chosen_path) {
  // An empty path means the save dialog was cancelled.
  if (chosen_path.empty()) {
    callbacks_.info_box("取消", "保存操作已取消");
    return;
  }
  std::string error;
  bool written = false;
  try {
    // Saving under another name leaves the active file as it was. A pending backup still applies
    // if the chosen path is the default file.
    written = write_rule_file(chosen_path, full_form(rules), error);
  } catch (const RuleFormError& e) {
    error = e.what();
  }
  if (!written) {
    callbacks_.error_box("错误", "保存规则失败: " + error);
    return;
  }
  callbacks_.info_box("成功", "规则已成功保存到文件");
}

void RuleStore::import_rules(const std::string& chosen_path) {
  // An empty path means the dialog was cancelled; nothing happens and no message is shown.
  if (chosen_path.empty()) return;
  std::string bytes;
  try {
    bytes = read_file_bytes(chosen_path);
  } catch (const FileError& e) {
    callbacks_.error_line(std::string("导入规则失败: ") + e.what());
    return;
  }
  RuleSet rules;
  try {
    // Reading and parsing both finish before anything changes, so a bad file leaves the list, the
    // active file and the record as they were.
    rules = rules_of(parse_rule_file(bytes));
  } catch (const RuleFileParseError& e) {
    callbacks_.error_box("错误", std::string("文件格式不正确或损坏: ") + e.what());
    return;
  }
  callbacks_.replace_rows(rule_rows(rules));
  last_imported_rule_file_ = chosen_path;
  // The imported file is rewritten from the list in full form, and the result is not checked here.
  // Failures are shown by save_current_rules itself.
  save_current_rules();
  try {
    // The record is written last. If writing it fails, the import still holds for this session,
    // but the next start will not reopen the imported file.
    replace_file_atomically(kLastImportRecordFile, last_import_record_form(chosen_path));
  } catch (const FileError& e) {
    callbacks_.error_line(std::string("无法写入导入记录: ") + e.what());
  } catch (const RuleFormError& e) {
    callbacks_.error_line(std::string("无法写入导入记录: ") + e.what());
  }
}

}  // namespace quillmere
