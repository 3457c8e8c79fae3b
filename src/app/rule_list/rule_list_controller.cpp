// The rule list's commands in the window.
#include "app/rule_list/rule_list_controller.h"

#include "app/rule_list/rule_list_view.h"
#include "app/window/widget_kinds.h"
#include "messages/chinese_conversion_text.h"
#include "messages/rule_list_texts.h"
#include "rule_sets/rule_rows.h"
#include "tk/dialogs.h"

namespace quillmere {

namespace {

const std::vector<tk::FileType> kRuleFileTypes = {{std::string(kRuleFileTypeName), "*.json"}};

}  // namespace

RuleListController::RuleListController(tk::Interpreter& interp, RuleListModel& model,
                                       RuleStore& store, RuleListWindow window)
    : interp_(interp), model_(model), store_(store), window_(std::move(window)) {}

void RuleListController::attach(const tk::ListBox& list, const tk::TextBox& find_box,
                                const tk::TextBox& replace_box) {
  list_ = list;
  find_box_ = find_box;
  replace_box_ = replace_box;
  model_.set_view(rule_list_view(list_));
}

void RuleListController::create_menu() {
  menu_ = tk::create_menu(interp_, ".context_menu");
  menu_.add_command("删除规则", tk::bind_action(interp_, command_name("delete_selected_rule"),
                                                [this] { delete_selected(); }));
  menu_.add_command("修改本条规则", tk::bind_action(interp_, command_name("modify_selected_rule"),
                                                    [this] { modify_selected(); }));
  menu_.add_command(
      std::string(kAddConversionEntry),
      tk::bind_action(interp_, command_name("add_conversion_rule"), [this] { add_conversion(); }));
}

void RuleListController::show_menu(int screen_x, int screen_y) const {
  menu_.popup_at(screen_x, screen_y);
}

void RuleListController::save() { store_.save_current_rules(); }

void RuleListController::add() {
  if (window_.lists_held()) return;
  if (store_.add_rule_to_config(find_box_.content(), replace_box_.content())) {
    find_box_.clear();
    replace_box_.clear();
  }
}

void RuleListController::delete_selected() {
  if (window_.lists_held()) return;
  const std::optional<std::size_t> selected = list_.selected_index();
  if (!selected || *selected >= model_.size()) return;
  store_.delete_rule_at(*selected);
}

void RuleListController::modify_selected() {
  if (window_.lists_held()) return;
  const std::optional<std::size_t> selected = list_.selected_index();
  if (!selected || *selected >= model_.size()) return;
  const Rule& rule = model_.at(*selected);
  if (rule.convert) {  // no texts for the boxes: it stays where it is
    window_.set_status(std::string(kConversionNotInBoxesStatus));
    return;
  }
  if (holds_row_separator(rule)) {
    window_.error_line(cannot_modify_line(rule));
    return;
  }
  find_box_.set_content(rule.find);
  replace_box_.set_content(rule.replace);
  // A failure to change the file words its own status after this one.
  window_.set_status(modify_status(*selected));
  store_.take_out_rule_at(*selected);
}

void RuleListController::add_conversion() {
  if (window_.lists_held()) return;
  tk::ChoiceDialog dialog{std::string(kAddConversionTitle), "确定", "取消", {}, 0};
  for (const ChineseConversion conversion : kChineseConversions) {
    dialog.choices.push_back(conversion_choice_text(conversion));
  }
  const std::optional<std::size_t> chosen = tk::ask_choice(interp_, dialog);
  // The run may have started while the dialog was open.
  if (!chosen || window_.lists_held()) return;
  store_.add_conversion_rule(kChineseConversions[*chosen]);
}

void RuleListController::clear() {
  if (window_.lists_held()) return;
  // The rules are only in the list and the rule file: ask before the list lets them go.
  if (!model_.empty()) {
    const BoxText question = clear_question(model_.size(), store_.active_rule_file());
    if (!tk::ask_yes_no(interp_, question.title, question.text)) return;
  }
  model_.clear();
  window_.set_status(std::string(kClearedStatus));
}

void RuleListController::save_as() {
  const RuleSet rules = store_.current_rules();
  const std::optional<std::string> chosen =
      tk::ask_save_file(interp_, ".json", kRuleFileTypes, window_.dialog_folder());
  if (chosen) window_.dialog_used(*chosen);
  store_.save_rules(rules, chosen.value_or(std::string()));
}

void RuleListController::import() {
  if (window_.lists_held()) return;
  const std::optional<std::string> chosen =
      tk::ask_open_file(interp_, kRuleFileTypes, window_.dialog_folder());
  if (!chosen) return;
  window_.dialog_used(*chosen);
  store_.load_rules(*chosen);
}

}  // namespace quillmere
