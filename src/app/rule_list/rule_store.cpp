// The window's side of its rule files: the rule list's model changed as the rule file
// editor's results say, and those results in words.
#include "app/rule_list/rule_store.h"

#include <algorithm>

#include "app/rule_list/stale_temporary_files.h"
#include "fs/file_io.h"
#include "messages/failure_text.h"
#include "messages/rule_file_text.h"
#include "messages/rule_table_texts.h"
#include "rule_sets/last_import_record.h"
#include "rule_sets/rule_file_names.h"
#include "rule_sets/rule_rows.h"
#include "text/unicode_white_space.h"

namespace quillmere {

namespace {

// Runs a load, an edit or a write of a rule file: the words for what kept it from being
// done, or nothing. `form_prefix` goes before the words for a text that is not UTF-8.
template <typename Work>
std::optional<std::string> problem_of(Work&& work, const std::string& form_prefix = {}) {
  // Only RuleFileError and FileError become words; any other exception leaves this function. A
  // text that is not UTF-8 gets the plain window wording after `form_prefix` (callers pass "path:
  // "), and any other rule-file error gets the editing wording.
  try {
    work();
    return std::nullopt;
  } catch (const RuleFileError& e) {
    if (e.is<RuleTextNotUtf8>()) return form_prefix + describe(e, RuleFileWording::window);
    return describe(e, RuleFileWording::window_edit);
  } catch (const FileError& e) {
    return describe(e);
  }
}

}  // namespace

RuleStore::RuleStore(RuleListModel& list, RuleStoreShell shell)
    : list_(list), shell_(std::move(shell)) {}

// The last imported file when one is set and not empty, else the default rule file: every save and
// edit goes there.
std::string RuleStore::active_rule_file() const {
  if (last_imported_rule_file_ && !last_imported_rule_file_->empty())
    return *last_imported_rule_file_;
  return std::string(kDefaultRuleFile);
}

// The same refusal goes to three places: the error log line, the status bar and a box.
void RuleStore::report_read_only(const std::string& path, std::string_view status) {
  shell_.error_line(read_only_line(status, path));
  shell_.set_status(std::string(status));
  show_error_box(read_only_box(path));
}

void RuleStore::report_unwritten_edit(UnwrittenEdit edit, const std::string& problem) {
  const UnwrittenEditReport report = unwritten_edit_report(edit, problem);
  shell_.error_line(report.line);
  shell_.set_status(report.status);
  show_error_box(report.box);
}

void RuleStore::report_unsaved_record(const std::string& problem) {
  shell_.error_line(record_not_written_line(problem));
  show_error_box(record_not_written_box(problem));
}

// Looks for leftovers in the current working directory only.
void RuleStore::remove_leftover_temporary_files() {
  remove_stale_temporary_files(".");
}

// A file error here is only logged, so the start of the program goes on without the default file.
void RuleStore::initialize_config() {
  try {
    editor_.create_default_file();
  } catch (const FileError& e) {
    shell_.error_line(default_file_not_created_line(describe(e)));
  }
}

// The rules are appended one at a time, so the view hears one "appended" per rule. When the file
// cannot be read or is broken, the list stays as it was and only a log line or a box tells so.
void RuleStore::load_initial_rules() {
  DefaultRuleFileLoad load;
  try {
    load = editor_.load_default_file();
  } catch (const RuleFileError& e) {
    shell_.error_line(default_file_unreadable_line(describe(e, RuleFileWording::window)));
    return;
  }
  if (load.error) {
    const std::string backup_problem = load.backup_error ? describe(*load.backup_error) : "";
    show_error_box(broken_default_file_box(load.backup, backup_problem,
                                           describe(*load.error, RuleFileWording::window)));
    return;
  }
  for (Rule& rule : load.rules) list_.append(std::move(rule));
}

// No record, an empty one or a path that no longer exists leaves the list as it is, without a
// word. On success the file's rules replace the list, their counts are dropped, and the file
// becomes the one that later saves and edits write to.
void RuleStore::load_last_imported_rules() {
  const std::optional<std::string> path = recorded_rule_file();
  if (!path || path->empty() || !path_exists(*path)) return;
  RuleSet rules;
  try {
    rules = editor_.open(*path);
  } catch (const RuleFileError& e) {
    show_error_box(recorded_file_failed_box(describe(e, RuleFileWording::window)));
    return;
  }
  list_.take_rules(std::move(rules));
  last_imported_rule_file_ = *path;
}

bool RuleStore::save_current_rules() { return save_list(RuleSaveOccasion::button); }

bool RuleStore::save_current_rules_before_run() { return save_list(RuleSaveOccasion::run); }

// Saves the list to the active rule file. When the editor answers to_ask, the question is put to
// the user and the save is tried again with the answer. A failure shows a box and a status and
// returns false; otherwise the report's log line and status are shown.
bool RuleStore::save_list(RuleSaveOccasion occasion) {
  const std::string path = active_rule_file();
  const RuleSet rules = current_rules();
  RuleSaveOutcome outcome;
  std::optional<std::string> problem =
      problem_of([&] { outcome = editor_.save(path, list_.rules(), rules, occasion); });
  // When the first attempt already failed, no question is asked.
  if (!problem && outcome.kind == RuleSaveOutcome::Kind::to_ask) {
    // No box while the lock is held: ask, then look at the file again.
    const BoxText question = changed_file_question(path);
    const bool take_file_rules = shell_.ask_yes_no(question.title, question.text);
    problem = problem_of(
        [&] { outcome = editor_.save_answered(path, rules, occasion, take_file_rules); });
  }
  if (problem) {
    show_error_box(save_failed_box(*problem));
    shell_.set_status(save_failed_status(RuleFileEditor::is_read_only(path)));
    return false;
  }
  const SaveReport report = save_report(path, outcome);
  // The user chose the file's rules: they replace the list, which drops its counts.
  if (outcome.kind == RuleSaveOutcome::Kind::taken_in) take_in_rules(std::move(outcome.file_rules));
  if (report.line) shell_.error_line(*report.line);
  shell_.set_status(report.status);
  // The notice box appears only for the save that starts a run; a save from the button or after an
  // import shows only the status.
  if (occasion == RuleSaveOccasion::run && report.notice) {
    shell_.info_box(std::string(kNoticeTitle), *report.notice);
  }
  return true;
}

// Both texts are trimmed of Unicode white space first, so "  a " becomes "a", and a box holding
// only spaces is refused by add_rule as empty.
bool RuleStore::add_rule_to_config(std::string_view find_box_text,
                                   std::string_view replace_box_text) {
  return add_rule(
      Rule{trim_unicode_white_space(find_box_text), trim_unicode_white_space(replace_box_text)});
}

// A bounded stack: when it already holds kUndoSteps lists, the oldest is dropped before the new
// one goes on top.
void RuleStore::remember_for_undo(RuleSet list) {
  if (undo_lists_.size() == kUndoSteps) undo_lists_.erase(undo_lists_.begin());
  undo_lists_.push_back(std::move(list));
}

bool RuleStore::add_conversion_rule(ChineseConversion conversion) {
  return add_rule(Rule{.convert = conversion});
}

// Returns true only when the file now holds the new rule. The undo step and the append happen
// before the file write, so the table shows the rule even when the write fails.
bool RuleStore::add_rule(Rule rule) {
  // A conversion rule has no texts: it converts the whole text.
  if (!rule.convert && (rule.find.empty() || (rule.replace.empty() && !rule.deletes))) {
    show_error_box(empty_rule_box());
    return false;
  }
  const std::string path = active_rule_file();
  if (RuleFileEditor::is_read_only(path)) {
    report_read_only(path, kAddReadOnlyStatus);
    return false;
  }
  // The list before this add, to tell whether it was in step with the file.
  const RuleSet list_before = list_.rules();
  remember_for_undo(list_before);
  list_.append(rule);

  RuleAddOutcome outcome;
  const std::optional<std::string> problem = problem_of(
      [&] { outcome = editor_.add_rule(path, rule, std::nullopt, list_before); }, path + ": ");
  if (problem) {
    // The rule stays in the list (the next save of the list writes it); the user must know
    // that the file does not hold it yet.
    report_unwritten_edit(UnwrittenEdit::add, *problem);
    return false;
  }
  const bool taken_in = outcome.taken_in.has_value();
  if (taken_in) take_in_rules(std::move(*outcome.taken_in));
  // The file already had this rule: an info box and false. When the file's rules were taken in,
  // the status says so first.
  if (outcome.already_there) {
    if (taken_in) shell_.set_status(list_took_in_file_status(path));
    show_info_box(rule_already_there_box());
    return false;
  }
  shell_.set_status(rule_added_status(path, taken_in));
  return true;
}

// Returns nothing only when the file is read-only and nothing changed. When the write fails, the
// rule has already left the list and an empty outcome is returned, so callers count it as deleted.
std::optional<RuleDeleteOutcome> RuleStore::delete_rule(std::size_t index,
                                                        std::string_view read_only_status) {
  const std::string path = active_rule_file();
  if (RuleFileEditor::is_read_only(path)) {
    // Nothing changes: the rule stays in the list.
    report_read_only(path, read_only_status);
    return std::nullopt;
  }
  const RuleSet list_before = list_.rules();
  const Rule deleted = list_.remove(index);
  RuleDeleteOutcome outcome;
  const std::optional<std::string> problem = problem_of(
      [&] { outcome = editor_.delete_rule(path, index, list_before); }, path + ": ");
  if (problem) {
    report_unwritten_edit(UnwrittenEdit::delete_, *problem);
    return RuleDeleteOutcome{};
  }
  if (outcome.taken_in) {
    take_in_rules(std::move(*outcome.taken_in));  // still set: the rules were taken in
    shell_.set_status(delete_took_in_file_status(path, outcome.element.has_value()));
    return outcome;
  }
  // The file had no such rule to delete: the log names the rule, and the list keeps it removed.
  if (!outcome.element) shell_.error_line(rule_not_in_file_line(path, deleted));
  return outcome;
}

// An undo step is kept only when the delete stood against the old list.
void RuleStore::delete_rule_at(std::size_t index) {
  RuleSet before = list_.rules();
  const std::optional<RuleDeleteOutcome> outcome = delete_rule(index, kDeleteReadOnlyStatus);
  // Read-only: nothing changed; taken in: nothing before the file's rules is undone.
  if (outcome && !outcome->taken_in) remember_for_undo(std::move(before));
}

// Walks the indices from the back, so each removal leaves the earlier places unchanged: for {1,
// 3}, rule 3 goes first, while removing 1 first would move the old 3 to 2. One undo step, taken
// after the first delete, holds the list before all of them.
void RuleStore::delete_rules(const std::vector<std::size_t>& indices) {
  if (indices.empty()) return;
  RuleSet before = list_.rules();
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    const std::optional<RuleDeleteOutcome> outcome = delete_rule(*it, kDeleteReadOnlyStatus);
    if (!outcome) return;  // read-only: said so, and the rules stay
    // Taken in: the places of the others went with the old list.
    if (outcome->taken_in) return;
    if (it == indices.rbegin()) remember_for_undo(std::move(before));
  }
  // Reached only when no delete returned early.
  shell_.set_status(deleted_status(indices.size()));
}

// Returns false only when the file is read-only or the file's rules replaced the list. A change
// that could not be written stays in the list and still returns true, with the failure reported.
bool RuleStore::change_rules(const std::function<void()>& change, const std::string& status) {
  const std::string path = active_rule_file();
  if (RuleFileEditor::is_read_only(path)) {
    report_read_only(path, kModifyReadOnlyStatus);
    return false;
  }
  const RuleSet list_before = list_.rules();
  change();
  // A change that changed nothing adds no undo step and writes nothing.
  if (list_.rules() == list_before) return true;
  remember_for_undo(list_before);
  RuleRewriteOutcome outcome;
  const std::optional<std::string> problem = problem_of(
      [&] { outcome = editor_.rewrite_rules(path, list_.rules(), list_before); }, path + ": ");
  if (problem) {
    report_unwritten_edit(UnwrittenEdit::change, *problem);
    return true;
  }
  if (outcome.taken_in) {
    const std::size_t count = outcome.taken_in->size();
    take_in_rules(std::move(*outcome.taken_in));
    shell_.set_status(change_took_in_file_status(path, count));
    return false;
  }
  shell_.set_status(status);
  return true;
}

// The list is emptied with an undo step; the file is not written here.
void RuleStore::clear_list() {
  remember_for_undo(list_.rules());
  list_.clear();
}

// Puts back the top list through change_rules, which pushes the list being left; both that push
// and the entry undone are then popped. For example, stack [A, B] with list C: change_rules pushes
// C, giving [A, B, C]; 3 > 2, so C is popped, then B, leaving [A]. If the list already equals B,
// nothing is pushed and only B is popped.
void RuleStore::undo() {
  if (undo_lists_.empty()) {
    shell_.set_status(std::string(kNothingToUndoStatus));
    return;
  }
  // A copy: change_rules can erase the front of undo_lists_ or make it grow, and either would
  // leave a reference into it dangling.
  RuleSet earlier = undo_lists_.back();
  const std::size_t steps = undo_lists_.size();
  const bool kept = change_rules([&] { list_.take_rules(earlier); }, std::string(kUndoneStatus));
  // The step undone is not one to undo again: change_rules remembered the list it left.
  if (kept && undo_lists_.size() > steps) undo_lists_.pop_back();
  if (kept && !undo_lists_.empty()) undo_lists_.pop_back();
}

// An empty path means the dialog was cancelled. The copy is written without changing the list or
// the active rule file.
void RuleStore::save_rules(const RuleSet& rules, const std::string& chosen_path) {
  if (chosen_path.empty()) {
    show_info_box(save_as_cancelled_box());
    return;
  }
  const std::optional<std::string> problem =
      problem_of([&] { editor_.write_copy(chosen_path, rules); });
  if (!problem) {
    show_info_box(saved_as_box());
    return;
  }
  show_error_box(save_as_failed_box(*problem));
}

// A path in a sheet format goes to the sheet import. Any other path is opened as a rule file: its
// rules replace the list, it becomes the active file and the list is saved to it, and then the
// import record is written. A failure to write the record is only reported.
void RuleStore::load_rules(const std::string& chosen_path) {
  if (chosen_path.empty()) return;
  if (const std::optional<RuleSheetFormat> sheet = rule_sheet_format_of(chosen_path)) {
    import_rule_sheet(chosen_path, *sheet);
    return;
  }
  RuleSet rules;
  try {
    rules = editor_.open(chosen_path);
  } catch (const RuleFileError& e) {
    report_import_failure(e);
    return;
  }
  take_in_rules(std::move(rules));
  // Set before save_list, so active_rule_file(), and with it the save, names the imported file.
  last_imported_rule_file_ = chosen_path;
  save_list(RuleSaveOccasion::import);
  try {
    RuleFileEditor::write_import_record(chosen_path);
  } catch (const FileError& e) {
    report_unsaved_record(describe(e));
  } catch (const RuleFileError& e) {
    report_unsaved_record(describe(e, RuleFileWording::window));
  }
}

}  // namespace quillmere
