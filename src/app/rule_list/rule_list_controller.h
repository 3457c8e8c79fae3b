// The rule list's commands in the window: add, delete, switch on and off, move, edit,
// undo, clear, save, save as, import, the save at the start of a run, the rule table's
// keys and pop-up menu, and the counts of a preview or run.
//
// The controller reads the window's controls (the find and replace boxes with their two
// check buttons, the table's selection), shows the dialogs, and leaves the rules and the
// rule files to the rule-list model and the rule store, which word what they did. While a
// conversion run goes on, the commands that would change the rules do nothing (the run
// holds the lists).
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "app/rule_list/rule_edit_dialog.h"
#include "app/rule_list/rule_list_model.h"
#include "app/rule_list/rule_store.h"
#include "engine/conversion_run.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

// What the controller needs of the rest of the window.
struct RuleListWindow {
  // A conversion run holds the lists.
  std::function<bool()> lists_held;
  // The mode the mode buttons stand for: what a rule added from the boxes records.
  std::function<SearchMode()> mode;
  // Where the next file dialog opens ("" for the dialog's own choice).
  std::function<std::string()> dialog_folder;
  // A file dialog returned this path: the next one opens in its folder.
  std::function<void(const std::string& chosen_file)> dialog_used;
  std::function<void(const std::string& text)> set_status;
  std::function<void(const std::string& line)> error_line;
};

// The controls the commands read.
struct RuleListControls {
  tk::TreeView table;
  tk::Widget scroll_bar;
  tk::Label caption;
  tk::TextBox find_box;
  tk::TextBox replace_box;
  tk::CheckButton match_case;  // 区分大小写
  tk::CheckButton whole_word;  // 全词匹配
};

class RuleListController {
 public:
  // `model` and `store` must outlive the controller.
  RuleListController(tk::Interpreter& interp, RuleListModel& model, RuleStore& store,
                     RuleListWindow window);

  // Once the widgets exist: the table becomes the model's view (its columns at the
  // display's `dpi`), with its keys, clicks and tooltips: Space and a click in 启用 switch,
  // Ctrl+Up / Ctrl+Down move, Delete deletes, a double click edits, Ctrl+Z (anywhere but
  // in a text box) undoes.
  void attach(const RuleListControls& controls, int dpi);
  // The pop-up menu ".context_menu": 编辑规则…, 启用, 停用, 上移, 下移, 删除规则.
  void create_menu();
  const tk::Menu& menu() const noexcept { return menu_; }
  void show_menu(int screen_x, int screen_y) const;

  // "保存规则".
  void save();
  // "添加规则合并保存": a rule of the boxes' texts, the mode the mode buttons stand for and
  // the two check buttons; an empty replace box asks whether to delete what matches. A
  // pattern or escape that cannot be used is refused with the reason, its place selected
  // in the find box. The boxes are cleared when the rule went into the file.
  void add();
  // "删除规则" (and Delete) on the selected rules.
  void delete_selected();
  // Space or a click in 启用: the selected rules are switched to the opposite of the first
  // one's state.
  void switch_selected();
  // "启用" / "停用" on the selected rules.
  void set_selected_enabled(bool on);
  // "上移" / "下移" (Ctrl+Up / Ctrl+Down): the selected rules one place, and they stay selected.
  void move_selected(bool up);
  // "编辑规则…" (and a double click): the edit dialog of the first selected rule. 确定
  // changes the rule where it stands, in the list and in the file, in one write.
  void edit_selected();
  // The edit dialog while it is open.
  const RuleEditDialog* edit_dialog() const noexcept { return dialog_.get(); }
  // Ctrl+Z.
  void undo();
  // "添加简繁转换…": a dialog of the ten conversions; the one chosen is added as a rule.
  void add_conversion();
  // "清空规则列表", after a question when the list holds rules.
  void clear();
  // "规则另保存为": the rules as they stand when the button is pressed.
  void save_as();
  // "导入规则".
  void import();

  // A preview or run of `rules` finished: each rule's replacements over all its files.
  void show_counts(const RuleSet& rules, const RunSummary& summary);

 private:
  std::vector<std::size_t> selected() const;
  // The choice of the ten conversions, `initial` chosen at first; nothing when cancelled or
  // when a run started meanwhile.
  std::optional<ChineseConversion> ask_conversion(std::string_view title,
                                                  ChineseConversion initial);
  // Refused with a box (and false) when the rule cannot be used in the window's mode; the
  // place of a bad pattern or escape is selected in `find_box`, whose text is `find_text`.
  bool usable(const Rule& rule, const tk::TextBox& find_box, const std::string& find_text);
  bool accept_edit(std::size_t index, const Rule& before, Rule edited);
  void bind_keys();

  tk::Interpreter& interp_;
  RuleListModel& model_;
  RuleStore& store_;
  RuleListWindow window_;
  RuleListControls controls_;
  tk::Menu menu_;
  std::unique_ptr<RuleEditDialog> dialog_;
};

}  // namespace quillmere
