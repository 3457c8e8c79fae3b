// The window's side of its rule files: start-up loading, saves, and the file side of the
// rule commands, with every result put into words for the window.
//
// The rules are in the window's rule-list model (RuleListModel), which the store changes
// as the files say; the file work is the rule file editor's (RuleFileEditor: the lock,
// loads, the element to delete, backups, writes, and the check that the active rule file
// still holds what this window last read or wrote). The store words what the editor did
// for the window: message boxes, the status label and standard error, through the shell
// the window supplies. Rule files and the record are named relative to the current
// working directory. Nothing here throws but what the shell throws; no message box is
// shown while a rule file's lock is held.
//
// A save takes the active file's rules into the list when another writer changed the file
// and the list has no changes of its own, and otherwise asks; a delete removes the rule
// only where it can tell that rule in the changed file, and otherwise leaves the file
// alone. A rule file that may not be written is never replaced: the edit fails and says so.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/rule_list/rule_list_model.h"
#include "engine/rule.h"
#include "messages/rule_list_texts.h"
#include "rule_sets/rule_file_editor.h"
#include "rule_sets/rule_sheet.h"

namespace quillmere {

// Shows a modal message box: title, then text.
using MessageBoxFn = std::function<void(const std::string& title, const std::string& text)>;

// How the store shows what it did.
struct RuleStoreShell {
  // Modal message boxes of the error and the information kind.
  MessageBoxFn error_box;
  MessageBoxFn info_box;
  // A modal question with the buttons 是 and 否; true for 是.
  std::function<bool(const std::string& title, const std::string& text)> ask_yes_no;
  // Replaces the text of the status label.
  std::function<void(const std::string& text)> set_status;
  // Writes one line to standard error (the text comes without a line break).
  std::function<void(const std::string& line)> error_line;
};

class RuleStore {
 public:
  // `list` must outlive the store.
  RuleStore(RuleListModel& list, RuleStoreShell shell);

  // Unset at start; set by a successful start-up reload or import, never cleared.
  const std::optional<std::string>& last_imported_rule_file() const {
    return last_imported_rule_file_;
  }
  // last_imported_rule_file when set and not empty, otherwise "txtmd.json".
  std::string active_rule_file() const;

  // Start-up, in this order. None of them stops start-up, whatever the files hold.
  // Removes the temporary files that writes killed more than a minute ago left in the
  // working directory (see remove_stale_temporary_files), quietly.
  void remove_leftover_temporary_files();
  // Creates "txtmd.json" holding the creation form unless something of that name exists.
  void initialize_config();
  // Appends the rules of "txtmd.json" (read as strict UTF-8, a byte-order mark accepted).
  // A file that does not load: its bytes are first copied to a backup beside it (see
  // back_up_file_bytes), then error box "错误" with a text that starts with
  // "配置文件格式错误" and names the backup.
  void load_initial_rules();
  // Reloads the rule file named by "last_config.json" if that names something that
  // exists: its rules replace the list's and it becomes the active rule file. A file that
  // does not load: error box "错误" / "加载规则文件失败: " + description, list unchanged.
  // A missing or broken record is passed over without a message.
  void load_last_imported_rules();

  // Writes the list in full form over the active rule file (atomically). Status
  // "规则保存成功"; on failure error box "保存错误" / "无法保存规则: " + description and
  // status "规则保存失败". Returns whether it saved.
  // When the list is empty and the file holds at least one element in its "rules" array,
  // its bytes are first copied to a backup beside it (named as for a broken default rule
  // file); the status is then "规则保存成功（原有 N 条规则已备份到 PATH）" and a line on
  // standard error says the same. A backup that cannot be made stops the save.
  // A file that changed since this window last read or wrote it: with the same rules as
  // the list, it is left as it is; when the list still holds the rules of the file as this
  // window knew it, the file's rules replace the list's and the file is not written
  // (status "PATH 已被其他窗口或编辑器改动，已将其中的 N 条规则载入规则列表"); otherwise the
  // question "规则文件已被改动" (是: take the file's rules in; 否: keep a backup of the file,
  // then write the list; status "规则保存成功（PATH 已被其他窗口或编辑器改动，其内容已备份
  // 到 BACKUP）"). A changed file that is no rule file is kept so without a question.
  // A read-only file: error box "保存错误", status "规则保存失败：规则文件是只读的".
  bool save_current_rules();
  // The save before a conversion run: as save_current_rules, and whatever the save kept in
  // a backup or took into the list is also shown in info box "提示" (the run's own statuses
  // replace the save's at once).
  bool save_current_rules_before_run();

  // The rules of the list, in order (for the saves, the conversion, the preview and
  // "规则另保存为").
  RuleSet current_rules() const { return list_.rules(); }

  // "添加规则合并保存" with the contents of the find box and the replace box (trimmed of
  // white space at both ends), as add_rule.
  bool add_rule_to_config(std::string_view find_box_text, std::string_view replace_box_text);
  // "添加简繁转换…": a conversion rule added as any rule is, at the end of the list and of the
  // active rule file. True when it was added.
  bool add_conversion_rule(ChineseConversion conversion);
  // Adds `rule` (its texts as they are) at the end of the list and of the active rule file.
  // Returns true when the window should clear both boxes (the rule was merged into the
  // file). An empty find text, or an empty replace text of a rule that does not delete:
  // error box, nothing added.
  bool add_rule(Rule rule);

  // "删除规则": removes rule `index` (from 0, less than the list's size) from the list and
  // from the active rule file: element `index` of the file when it holds the same rule;
  // otherwise the equal element nearest to `index` (the lower one on a tie); with none,
  // the file stays as it is and a line goes to standard error. Failures to write go to
  // standard error, the status and a box; the rule stays out of the list.
  // A file that changed since this window last read or wrote it: when the list (with the
  // deleted rule) still held the rules of the file as this window knew it, the deleted
  // rule is found in the changed file by its count among equal rules; the file loses it
  // only when the file holds as many rules equal to it as the list did, and then the
  // file's rules replace the list's (a status says so). Otherwise the file stays as it is
  // and the failure is reported as for a file that cannot be written. A read-only file:
  // the rule stays in the list, error box "规则文件只读" and a status say so.
  void delete_rule_at(std::size_t index);
  // "删除规则" on several rules (ascending): each as delete_rule_at, from the last one up,
  // as one step to undo; status "已删除 N 条规则".
  void delete_rules(const std::vector<std::size_t>& indices);

  // The table's other edits (a rule switched, moved or edited): `change` changes the list,
  // then the active rule file is made to hold the list (RuleFileEditor::rewrite_rules), in
  // one write, and the status says `status`. A read-only file: nothing changes (status
  // "修改未执行：规则文件是只读的" and a box). A file another writer changed: when the list
  // was in step with it, the file's rules replace the list's and the change is not made;
  // otherwise the list keeps the change and the failure is reported as for a file that
  // cannot be written (the next save asks). Returns whether the list kept the change.
  bool change_rules(const std::function<void()>& change, const std::string& status);
  // "清空规则列表" once asked: the list is emptied, the file stays until the next save.
  void clear_list();
  // Ctrl+Z: the list goes back to how it stood before the last add, delete, switch, move,
  // edit or clear (up to kUndoSteps of them), and so does the file, as change_rules does.
  // The rules of a file taken in or imported start afresh: nothing before them is undone.
  void undo();
  static constexpr std::size_t kUndoSteps = 50;
  bool can_undo() const noexcept { return !undo_lists_.empty(); }

  // "规则另保存为" after its dialog: `rules` comes from current_rules(), read before the
  // dialog was shown; `chosen_path` is what the save dialog returned, empty when it was
  // cancelled (then info box "取消" / "保存操作已取消"). Writes the full form, then info box
  // "成功" / "规则已成功保存到文件"; on failure error box "错误" / "保存规则失败: " + ...
  // The active rule file and the record do not change.
  void save_rules(const RuleSet& rules, const std::string& chosen_path);

  // "导入规则" after its dialog: `chosen_path` is what the open dialog returned; empty (the
  // dialog was cancelled) does nothing. A file that loads replaces the list's rules,
  // becomes the active rule file, is saved in full form (save_current_rules) and is
  // written to the record. When the full form differs from the file's bytes, the file is
  // first kept in a backup beside it (named as for a broken default rule file); the
  // status is then "规则保存成功（导入的文件已改写为标准格式，原文件已备份到 PATH）" and a
  // line on standard error says the same. Not UTF-8 / not JSON: error box "错误" /
  // "文件格式不正确或损坏: " + the parser's description; fails validation:
  // "文件格式不正确或损坏: JSON 文件格式不正确". A file that cannot be read, or a record
  // that cannot be written: standard error.
  // A table (.csv or .tsv, see rule_sheet.h) is read instead: a table that does not load
  // is refused as a rule file that does not load is; else its rules are written in full
  // form into NAME.json beside it (see rule_file_beside_sheet), after the question
  // "规则文件已存在" when that exists (否: nothing changes, status "已取消导入"), and
  // NAME.json is then imported as above (status "已从 TABLE 导入 N 条规则，保存为 NAME.json").
  void load_rules(const std::string& chosen_path);

 private:
  bool save_list(RuleSaveOccasion occasion);
  // load_rules of a table (rule_store_sheet_import.cpp).
  void import_rule_sheet(const std::string& sheet_path, RuleSheetFormat format);
  // Says why a rule file or sheet could not be imported: a line for one that cannot be
  // read, else a box.
  void report_import_failure(const RuleFileError& e);
  // The file's rules replace the list's; nothing before them can be undone.
  void take_in_rules(RuleSet rules) {
    list_.take_rules(std::move(rules));
    undo_lists_.clear();
  }
  // A list to go back to on undo: the list before a change.
  void remember_for_undo(RuleSet list);
  // A read-only rule file at the active path: the box and the status for an edit that was
  // not made; `status` says which.
  void report_read_only(const std::string& path, std::string_view status);
  // An edit of the list that the rule file did not take: on standard error, in the status
  // and in a box (a window program on Windows has no standard error to read).
  void report_unwritten_edit(UnwrittenEdit edit, const std::string& problem);
  // The record of the imported rule file was not written: on standard error and in a box.
  void report_unsaved_record(const std::string& problem);
  void show_error_box(const BoxText& box) const { shell_.error_box(box.title, box.text); }
  void show_info_box(const BoxText& box) const { shell_.info_box(box.title, box.text); }

  // The file side of a delete: removes rule `index` from the list and its element from
  // the file, and says what it did; nothing when the file is read-only (`read_only_status`
  // says so, and the list stays as it was).
  std::optional<RuleDeleteOutcome> delete_rule(std::size_t index, std::string_view read_only_status);

  RuleListModel& list_;
  RuleStoreShell shell_;
  RuleFileEditor editor_;
  std::optional<std::string> last_imported_rule_file_;
  std::vector<RuleSet> undo_lists_;  // the lists before the last changes, the latest last
};

}  // namespace quillmere
