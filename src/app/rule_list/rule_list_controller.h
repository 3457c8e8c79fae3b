// The rule list's commands in the window: add, delete, modify, clear, save, save as,
// import, the save at the start of a run, and the rule list's pop-up menu.
//
// The controller reads the window's controls (the find and replace boxes, the list's
// selection), shows the dialogs, and leaves the rules and the rule files to the rule-list
// model and the rule store, which word what they did. While a conversion run goes on, the
// commands that would change the rules do nothing (the run holds the lists).
#pragma once

#include <functional>
#include <string>

#include "app/rule_list/rule_list_model.h"
#include "app/rule_list/rule_store.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

// What the controller needs of the rest of the window.
struct RuleListWindow {
  // A conversion run holds the lists.
  std::function<bool()> lists_held;
  // Where the next file dialog opens ("" for the dialog's own choice).
  std::function<std::string()> dialog_folder;
  // A file dialog returned this path: the next one opens in its folder.
  std::function<void(const std::string& chosen_file)> dialog_used;
  std::function<void(const std::string& text)> set_status;
  std::function<void(const std::string& line)> error_line;
};

class RuleListController {
 public:
  // `model` and `store` must outlive the controller.
  RuleListController(tk::Interpreter& interp, RuleListModel& model, RuleStore& store,
                     RuleListWindow window);

  // Once the widgets exist: the list box becomes the model's view, and the two text boxes
  // are the ones add reads and modify fills.
  void attach(const tk::ListBox& list, const tk::TextBox& find_box, const tk::TextBox& replace_box);
  // The pop-up menu ".context_menu" with "删除规则", "修改本条规则" and "添加简繁转换…".
  void create_menu();
  const tk::Menu& menu() const noexcept { return menu_; }
  void show_menu(int screen_x, int screen_y) const;

  // "保存规则".
  void save();
  // "添加规则合并保存": the boxes are cleared when the rule went into the file.
  void add();
  // "删除规则" (and Delete) on the selected rule.
  void delete_selected();
  // "修改本条规则": the selected rule goes into the boxes and out of the list until the
  // next add puts it back. A rule whose texts hold " -> " stays (the add would refuse it),
  // and so does a conversion rule (it has no texts; the status says so).
  void modify_selected();
  // "添加简繁转换…": a dialog of the ten conversions; the one chosen is added as a rule.
  void add_conversion();
  // "清空规则列表", after a question when the list holds rules.
  void clear();
  // "规则另保存为": the rules as they stand when the button is pressed.
  void save_as();
  // "导入规则".
  void import();

 private:
  tk::Interpreter& interp_;
  RuleListModel& model_;
  RuleStore& store_;
  RuleListWindow window_;
  tk::ListBox list_;
  tk::TextBox find_box_;
  tk::TextBox replace_box_;
  tk::Menu menu_;
};

}  // namespace quillmere
