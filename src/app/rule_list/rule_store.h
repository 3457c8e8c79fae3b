// The rule files behind the window's rule list: start-up loading, saves, and the file side
// of the rule editing commands.
//
// The window owns the rule list box; its rows are the only copy of the rules in memory.
// RuleStore reads and replaces those rows through the callbacks the window supplies, works
// on the files, and words every failure for the window: message boxes, the status label and
// standard error. Rule files and the record are named relative to the current working
// directory. Nothing here throws but what the callbacks throw.
//
// Every write of a rule file holds the file's lock (see RuleFileLock) from reading the file
// to replacing it, so that two windows editing one file never lose each other's edits; no
// message box is shown while it is held. A rule file that is a link stays one: the new
// file replaces the link's final target (see resolve_link_target).
//
// The store keeps the bytes of the active rule file as this window last read or wrote
// them, the last time its rule list and the file were in step. Under the lock, before any
// write, the file is compared with them: a file that another window or an editor changed
// in between is never written over unseen. A save takes the file's rules into the list
// when the list has no changes of its own, and otherwise asks; an edit by position (the
// delete) removes the rule only where it can tell that rule in the changed file, and
// otherwise leaves the file alone. A rule file that may not be written (see
// is_read_only_file) is never replaced: the edit fails and says so.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/rule_list/current_rules.h"
#include "engine/rule.h"

namespace quillmere {

struct RuleListCallbacks {
  // All rows of the rule list, top to bottom.
  std::function<std::vector<std::string>()> read_rows;
  // Removes every row, then appends these.
  std::function<void(const std::vector<std::string>& rows)> replace_rows;
  // Appends one row at the end.
  std::function<void(const std::string& row)> append_row;
  // Inserts one row before row `index` (not past the end).
  std::function<void(std::size_t index, const std::string& row)> insert_row;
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
  explicit RuleStore(RuleListCallbacks callbacks);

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
  // default_rule_file_backup), then error box "错误" with a text that starts with
  // "配置文件格式错误" and names the backup.
  void load_initial_rules();
  // Reloads the rule file named by "last_config.json" if that names something that
  // exists: its rules replace the rows and it becomes the active rule file. A file that
  // does not load: error box "错误" / "加载规则文件失败: " + description, rows unchanged.
  // A missing or broken record is passed over without a message.
  void load_last_imported_rules();

  // Writes the rows in full form over the active rule file (atomically; the rows are read
  // before the file is touched). Status "规则保存成功"; on failure error box "保存错误" /
  // "无法保存规则: " + description and status "规则保存失败". Returns whether it saved.
  // When there are no rows and the file holds at least one element in its "rules" array,
  // its bytes are first copied to a backup beside it (named as for a broken default rule
  // file); the status is then "规则保存成功（原有 N 条规则已备份到 PATH）" and a line on
  // standard error says the same. A backup that cannot be made stops the save.
  // A file that changed since this window last read or wrote it: with the same rules as
  // the rows, it is left as it is; when the rows are still those of the file as this window
  // knew it, the file's rules replace the rows and the file is not written (status
  // "PATH 已被其他窗口或编辑器改动，已将其中的 N 条规则载入规则列表"); otherwise the
  // question "规则文件已被改动" (是: take the file's rules in; 否: keep a backup of the file,
  // then write the rows; status "规则保存成功（PATH 已被其他窗口或编辑器改动，其内容已备份
  // 到 BACKUP）"). A changed file that is no rule file is kept so without a question.
  // A read-only file: error box "保存错误", status "规则保存失败：规则文件是只读的".
  bool save_current_rules();
  // The save before a conversion run: as save_current_rules, and whatever the save kept in
  // a backup or took into the list is also shown in info box "提示" (the run's own statuses
  // replace the save's at once).
  bool save_current_rules_before_run();

  // The rules of the rows, with one error box per bad row (for the conversion and for
  // "规则另保存为", which reads them before it shows its dialog).
  RuleSet current_rules() const;

  // "添加规则合并保存" with the contents of the find box and the replace box. Returns true
  // when the window should clear both boxes (the rule was merged into the file). While a
  // rule is out for editing (take_out_rule_at), the row goes back to that rule's place in
  // the list and the rule to the place its element had in the file (the row's place when
  // the file did not lose one); otherwise both go to the end. Once the row is in the list,
  // no rule is out for editing, whatever became of the file.
  bool add_rule_to_config(std::string_view find_box_text, std::string_view replace_box_text);

  // "修改本条规则": as delete_rule_at, and the rule is out for editing: the next add puts
  // it back at `index`. Rows deleted above it move that place up with them.
  void take_out_rule_at(std::size_t index, const std::string& taken_row);
  // The list was cleared: no rule is out for editing any more (an import does the same).
  // The window asks first (clear_question_text) when the list holds rows.
  void forget_rule_out_for_editing() noexcept { out_for_editing_.reset(); }
  // The row the rule out for editing goes back to, if one is out.
  std::optional<std::size_t> place_of_rule_out_for_editing() const noexcept {
    if (!out_for_editing_) return std::nullopt;
    return out_for_editing_->row;
  }

  // The file side of "删除规则" and "修改本条规则": the window has already removed the row
  // at `index` (from 0), whose text was `deleted_row`. Element `index` of the active rule
  // file is removed only when it holds the same rule; otherwise the equal element nearest
  // to `index` (the lower one on a tie); with none, the file stays as it is and a line
  // goes to standard error. Failures go to standard error only.
  // A file that changed since this window last read or wrote it: when the rows (with the
  // deleted one) are still those of the file as this window knew it, the deleted rule is
  // found in the changed file by its text and its count among equal rules; the file loses
  // it only when the file holds as many rules of that text as the list did, and then the
  // file's rules replace the rows (a status says so). Otherwise the file stays as it is
  // and the failure is reported as for a file that cannot be written. A read-only file:
  // the row is put back, error box "规则文件只读" and a status say so.
  void delete_rule_at(std::size_t index, const std::string& deleted_row);

  // "规则另保存为" after its dialog: `rules` comes from current_rules(), read before the
  // dialog was shown; `chosen_path` is what the save dialog returned, empty when it was
  // cancelled (then info box "取消" / "保存操作已取消"). Writes the full form, then info box
  // "成功" / "规则已成功保存到文件"; on failure error box "错误" / "保存规则失败: " + ...
  // The active rule file and the record do not change.
  void save_rules(const RuleSet& rules, const std::string& chosen_path);

  // "导入规则" after its dialog: `chosen_path` is what the open dialog returned; empty (the
  // dialog was cancelled) does nothing. A file that loads replaces the rows, becomes the
  // active rule file, is saved in full form (save_current_rules) and is written to the
  // record. When the full form differs from the file's bytes, the file is first kept in a
  // backup beside it (named as for a broken default rule file); the status is then
  // "规则保存成功（导入的文件已改写为标准格式，原文件已备份到 PATH）" and a line on
  // standard error says the same. Not UTF-8 / not JSON: error box "错误" / "文件格式不正确或损坏: " + the
  // parser's description; fails validation: "文件格式不正确或损坏: JSON 文件格式不正确".
  // A file that cannot be read, or a record that cannot be written: standard error.
  void load_rules(const std::string& chosen_path);

 private:
  enum class SaveOccasion { button, run, import };
  // What a save did beyond writing the rows.
  struct SaveOutcome;
  // What the file side of a delete did.
  struct DeleteOutcome {
    std::optional<std::size_t> element;  // the element removed from the file
    std::optional<std::size_t> row;      // the removed rule's place among the taken-in rows
    bool refused = false;                // read-only: the row was put back
    bool taken_in = false;               // the file's rules replaced the rows
  };
  bool save_rows(SaveOccasion occasion);
  // Whether `rows` are the rows of the rules of the file as this window last read or
  // wrote it (see known_file_): the list has no changes of its own since.
  bool rows_are_known_rules(const std::vector<std::string>& rows) const;
  // Whether `bytes` (nothing: no file) differ from what this window last read or wrote
  // at `path`; never when it has not looked at that file yet.
  bool changed_by_another(const std::string& path, const std::optional<std::string>& bytes) const;
  void remember_file(const std::string& path, std::optional<std::string> bytes);
  // The file's rules replace the rows; no rule is out for editing any more.
  void take_in_rules(const RuleSet& rules);
  // A read-only rule file at the active path: the box and the status for an edit that was
  // not made; `status` says which.
  void report_read_only(const std::string& path, const std::string& status);
  // An edit of the list that the rule file did not take: on standard error, in the status
  // and in a box (a window program on Windows has no standard error to read).
  void report_unwritten_edit(const std::string& line, const std::string& status,
                             const std::string& box, const std::string& problem);
  // The record of the imported rule file was not written: on standard error and in a box.
  void report_unsaved_record(const std::string& problem);
  // Replaces the file atomically, first making the backup of the default rule file that
  // start-up could not make when `path` names that file. Throws FileError.
  void write_rule_file(const std::string& path, const std::string& bytes);

  // Removes the element a deleted row stands for, as delete_rule_at says, and says what it
  // did; `read_only_status` is the status when the file is read-only (the row goes back).
  DeleteOutcome delete_element_for_row(std::size_t index, const std::string& deleted_row,
                                       const std::string& read_only_status);

  // Where a rule taken out for editing goes back: its row in the list and, when the file
  // lost it, its element in the file's "rules" array.
  struct EditPlace {
    std::size_t row = 0;
    std::optional<std::size_t> element;
  };

  RuleListCallbacks callbacks_;
  std::optional<std::string> last_imported_rule_file_;
  std::optional<EditPlace> out_for_editing_;
  // The bytes of a default rule file that failed to load and whose backup could not be
  // made yet: the next write over that file makes the backup first, or does not happen.
  std::optional<std::string> default_file_bytes_to_back_up_;
  // The rule file as this window last read or wrote it, when its list was in step with
  // it: the path as active_rule_file names it and the bytes (nothing: there was no file).
  struct KnownFile {
    std::string path;
    std::optional<std::string> bytes;
  };
  std::optional<KnownFile> known_file_;
};

// The question before "清空规则列表" empties a list of `rows` rows whose rules are saved
// in `rule_file`.
std::string clear_question_text(std::size_t rows, const std::string& rule_file);

}  // namespace quillmere
