// The import of a spreadsheet rule file: its rules go into a JSON rule file beside it,
// which is then imported as any rule file is.
#include "app/rule_list/rule_store.h"
#include "fs/file_io.h"
#include "messages/failure_text.h"
#include "messages/rule_file_text.h"

namespace quillmere {

void RuleStore::report_import_failure(const RuleFileError& e) {
  if (e.is<RuleFileUnreadable>()) {
    shell_.error_line(import_unreadable_line(describe(e, RuleFileWording::window)));
  } else {
    show_error_box(import_failed_box(describe(e, RuleFileWording::window)));
  }
}

void RuleStore::import_rule_sheet(const std::string& sheet_path, RuleSheetFormat format) {
  RuleSet rules;
  try {
    rules = load_rule_sheet(sheet_path, format);
  } catch (const RuleFileError& e) {
    report_import_failure(e);
    return;
  }
  // The table stays as it is: the window's edits go to the rule file made of it.
  const std::string rule_file = rule_file_beside_sheet(sheet_path);
  if (path_exists(rule_file)) {
    const BoxText question = sheet_rule_file_exists_question(rule_file, rules.size());
    if (!shell_.ask_yes_no(question.title, question.text)) {
      shell_.set_status(std::string(kSheetImportCancelledStatus));
      return;
    }
  }
  std::optional<std::string> problem;
  try {
    editor_.write_copy(rule_file, rules);
  } catch (const RuleFileError& e) {
    problem = describe(e, RuleFileWording::window);
  } catch (const FileError& e) {
    problem = describe(e);
  }
  if (problem) {
    show_error_box(sheet_rule_file_not_written_box(rule_file, *problem));
    return;
  }
  load_rules(rule_file);
  if (last_imported_rule_file_ == rule_file) {
    shell_.set_status(sheet_imported_status(sheet_path, rule_file, list_.size()));
  }
}

}  // namespace quillmere
