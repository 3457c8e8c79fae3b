// The window's words for its rule list and rule files: status texts, message boxes,
// questions and the lines on standard error of the rule commands and the rule store.
//
// Paths are UTF-8 texts as the window names the files; a `problem` is the words for why
// something failed, already put together by the caller.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/rule.h"
#include "rule_sets/rule_file_editor.h"

namespace quillmere {

// A message box or a question: its title and its text.
struct BoxText {
  std::string title;
  std::string text;
};

// The name of the rule files' type in the file dialogs.
inline constexpr std::string_view kRuleFileTypeName = "JSON 文件";
// The type of the spreadsheet rule files in the import dialog and the save dialog, and of
// every kind that the import reads.
inline constexpr std::string_view kRuleSheetTypeName = "表格（CSV、TSV）";
inline constexpr std::string_view kCsvTypeName = "CSV 表格";
inline constexpr std::string_view kImportableTypeName = "规则文件或表格";

// The `problem` of the texts below: a rule-file problem in the words of rule_file_text.h.

// --- Start-up.
std::string default_file_not_created_line(const std::string& problem);
std::string default_file_unreadable_line(const std::string& problem);
// The default rule file did not load (`problem` says why): where its bytes were kept, or
// why they could not be kept yet (`backup_problem`).
BoxText broken_default_file_box(const std::optional<std::string>& backup,
                                const std::string& backup_problem, const std::string& problem);
// The rule file the record names did not load.
BoxText recorded_file_failed_box(const std::string& problem);

// --- A read-only rule file: the status of the edit that was not made, its line on
// standard error and its box.
inline constexpr std::string_view kAddReadOnlyStatus = "规则未添加：规则文件是只读的";
inline constexpr std::string_view kDeleteReadOnlyStatus = "删除未执行：规则文件是只读的";
inline constexpr std::string_view kModifyReadOnlyStatus = "修改未执行：规则文件是只读的";
std::string read_only_line(std::string_view status, const std::string& path);
BoxText read_only_box(const std::string& path);

// --- Saving the list over the active rule file.
// The question when the file and the list both changed.
BoxText changed_file_question(const std::string& path);
BoxText save_failed_box(const std::string& problem);
// "规则保存失败", or "规则保存失败：规则文件是只读的".
std::string save_failed_status(bool read_only);
// What a save that went through says: its status, a line on standard error, and the
// notice that the save before a conversion run also shows in a box.
struct SaveReport {
  std::string status;
  std::optional<std::string> line;
  std::optional<std::string> notice;
};
// `outcome` is not to_ask; taken_in counts outcome.file_rules.
SaveReport save_report(const std::string& path, const RuleSaveOutcome& outcome);
inline constexpr std::string_view kNoticeTitle = "提示";

// --- Adding.
BoxText empty_rule_box();
BoxText rule_already_there_box();
// After an add that the file took (or held already): `taken_in` when the list took in
// the rules of a file another writer changed.
std::string rule_added_status(const std::string& path, bool taken_in);
std::string list_took_in_file_status(const std::string& path);

// --- An edit of the list that the rule file did not take.
enum class UnwrittenEdit { add, delete_, change };
struct UnwrittenEditReport {
  std::string line;
  std::string status;
  BoxText box;
};
UnwrittenEditReport unwritten_edit_report(UnwrittenEdit edit, const std::string& problem);

// --- Deleting.
// The list took in the rules of a changed file; `deleted`: the file lost the rule too.
std::string delete_took_in_file_status(const std::string& path, bool deleted);
// The file holds no element that is the deleted rule.
std::string rule_not_in_file_line(const std::string& path, const Rule& rule);

// --- Clearing.
BoxText clear_question(std::size_t rules, const std::string& rule_file);
inline constexpr std::string_view kClearedStatus = "规则列表已清空";

// --- Saving as, importing.
BoxText save_as_cancelled_box();
BoxText saved_as_box();
BoxText save_as_failed_box(const std::string& problem);
std::string import_unreadable_line(const std::string& problem);
BoxText import_failed_box(const std::string& problem);
// A table's rules go into a JSON rule file beside it: the question before one that exists
// is replaced, the status when the answer was no, the box when it could not be written, and
// the status once it is the imported rule file.
BoxText sheet_rule_file_exists_question(const std::string& rule_file, std::size_t rules);
inline constexpr std::string_view kSheetImportCancelledStatus = "已取消导入";
BoxText sheet_rule_file_not_written_box(const std::string& rule_file, const std::string& problem);
std::string sheet_imported_status(const std::string& sheet, const std::string& rule_file,
                                  std::size_t rules);
std::string record_not_written_line(const std::string& problem);
BoxText record_not_written_box(const std::string& problem);

}  // namespace quillmere
