// The rule list's commands: add, delete, modify, clear, save, save as, import, pop-up menu.
#include "app/window/widget_kinds.h"
#include "app/window/win_gui.h"
#include "rule_sets/rule_rows.h"
#include "tk/dialogs.h"

namespace quillmere {
namespace {

const std::vector<tk::FileType> kRuleFileTypes = {{"JSON 文件", "*.json"}};

}  // namespace

void WinGUI::save_current_rules() {
  rule_store_.save_current_rules();
}

void WinGUI::add_rule_to_config() {
  if (conversion_running()) return;  // the run holds the lists
  if (rule_store_.add_rule_to_config(find_box().content(), replace_box().content())) {
    find_box().clear();
    replace_box().clear();
  }
}

void WinGUI::delete_selected_rule() {
  if (conversion_running()) return;  // the run holds the lists
  const std::optional<std::size_t> selected = rule_list().selected_index();
  if (!selected) return;
  const std::string row = rule_list().rows().at(*selected);
  rule_list().remove(*selected);
  rule_store_.delete_rule_at(*selected, row);
}

void WinGUI::modify_selected_rule() {
  if (conversion_running()) return;  // the run holds the lists
  const std::optional<std::size_t> selected = rule_list().selected_index();
  if (!selected) return;
  const std::string row = rule_list().rows().at(*selected);
  const std::vector<std::string> pieces = cut_rule_row(row);
  if (pieces.size() != 2) {
    surroundings_.error_line("无法修改规则: 规则格式不正确: " + row);
    return;
  }
  find_box().set_content(pieces[0]);
  replace_box().set_content(pieces[1]);
  // A failure to change the file words its own status after this one.
  set_status("正在修改第 " + std::to_string(*selected + 1) + " 条规则");
  rule_list().remove(*selected);
  rule_store_.take_out_rule_at(*selected, row);
}

void WinGUI::clear_rules_list() {
  if (conversion_running()) return;  // the run holds the lists
  // The rules are only in the list and the rule file: ask before the list lets them go.
  const std::size_t rows = rule_list().rows().size();
  if (rows != 0 &&
      !tk::ask_yes_no(interp_, "清空规则列表",
                      clear_question_text(rows, rule_store_.active_rule_file()))) {
    return;
  }
  rule_list().clear();
  rule_store_.forget_rule_out_for_editing();
  set_status("规则列表已清空");
}

void WinGUI::save_rules() {
  const RuleSet rules = rule_store_.current_rules();
  const std::optional<std::string> chosen =
      tk::ask_save_file(interp_, ".json", kRuleFileTypes, dialog_folder());
  if (chosen) remember_folder_of(*chosen);
  rule_store_.save_rules(rules, chosen.value_or(std::string()));
}

void WinGUI::load_rules() {
  if (conversion_running()) return;  // the run holds the lists
  const std::optional<std::string> chosen =
      tk::ask_open_file(interp_, kRuleFileTypes, dialog_folder());
  if (!chosen) return;
  remember_folder_of(*chosen);
  rule_store_.load_rules(*chosen);
}

void WinGUI::show_context_menu(int screen_x, int screen_y) {
  context_menu.popup_at(screen_x, screen_y);
}

void WinGUI::create_context_menu() {
  context_menu = tk::create_menu(interp_, ".context_menu");
  context_menu.add_command("删除规则",
                           tk::bind_action(interp_, command_name("delete_selected_rule"),
                                           [this] { delete_selected_rule(); }));
  context_menu.add_command("修改本条规则",
                           tk::bind_action(interp_, command_name("modify_selected_rule"),
                                           [this] { modify_selected_rule(); }));
}

}  // namespace quillmere
