// The rule list's commands in the window.
#include "app/rule_list/rule_list_controller.h"

#include <algorithm>

#include "app/rule_list/rule_list_view.h"
#include "app/window/widget_kinds.h"
#include "engine/rule_check.h"
#include "messages/rule_list_texts.h"
#include "messages/chinese_conversion_text.h"
#include "messages/rule_table_texts.h"
#include "text/unicode_white_space.h"
#include "tk/dialogs.h"
#include "tk/tooltip.h"

namespace quillmere {

namespace {

// "导入规则" reads tables too; "规则另保存为" writes a .csv name as a table.
const std::vector<tk::FileType> kImportedFileTypes = {
    {std::string(kImportableTypeName), "*.json *.csv *.tsv"},
    {std::string(kRuleFileTypeName), "*.json"},
    {std::string(kRuleSheetTypeName), "*.csv *.tsv"}};
const std::vector<tk::FileType> kSavedFileTypes = {{std::string(kRuleFileTypeName), "*.json"},
                                                   {std::string(kCsvTypeName), "*.csv"}};

std::size_t characters_in(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Where in `find` (in characters from 0) and how long the part is that `cause` blames:
// the place a pattern broke off, or the first invalid escape as written.
std::optional<std::pair<std::size_t, std::size_t>> blamed_part(const std::string& find,
                                                               const FailureCause& cause) {
  if (const auto* pattern = std::get_if<InvalidPattern>(&cause)) {
    return std::pair<std::size_t, std::size_t>{pattern->position, 1};
  }
  if (const auto* escape = std::get_if<InvalidExtendedEscape>(&cause)) {
    for (std::size_t i = 0; i < find.size(); ++i) {
      if (find[i] != '\\') continue;
      if (find.compare(i, escape->escape.size(), escape->escape) == 0) {
        return std::pair<std::size_t, std::size_t>{
            characters_in(std::string_view(find).substr(0, i)), characters_in(escape->escape)};
      }
      ++i;  // the escaped character is no backslash of its own
    }
  }
  return std::nullopt;
}

}  // namespace

RuleListController::RuleListController(tk::Interpreter& interp, RuleListModel& model,
                                       RuleStore& store, RuleListWindow window)
    : interp_(interp), model_(model), store_(store), window_(std::move(window)) {}

void RuleListController::attach(const RuleListControls& controls, int dpi) {
  controls_ = controls;
  set_up_rule_table(controls_.table, controls_.scroll_bar, dpi);
  model_.set_view(rule_table_view(controls_.table, controls_.caption));
  tk::set_tree_row_tooltips(controls_.table,
                            [this](std::size_t row) { return rule_table_tooltip(model_, row); });
  bind_keys();
}

void RuleListController::bind_keys() {
  const tk::TreeView& table = controls_.table;
  const auto bind = [&](const std::string& sequence, const std::string& name,
                        std::function<void()> action) {
    // "break": the table's own class bindings (Space selects, Ctrl+arrows move the focus)
    // do not run after the command.
    table.bind(sequence,
               tk::bind_action(interp_, command_name(name), std::move(action)) + "; break");
  };
  bind("<space>", "rule_table_switch", [this] { switch_selected(); });
  bind("<Control-Up>", "rule_table_up", [this] { move_selected(true); });
  bind("<Control-Down>", "rule_table_down", [this] { move_selected(false); });
  bind("<Delete>", "rule_table_delete", [this] { delete_selected(); });
  bind("<Double-Button-1>", "rule_table_edit", [this] { edit_selected(); });
  bind("<Return>", "rule_table_edit_key", [this] { edit_selected(); });
  // A click in 启用 selects the row as any click does, and then switches it.
  interp_.create_command(command_name("rule_table_click"), [this](const tk::CommandArgs& args) {
    const tk::TreeView& t = controls_.table;
    if (t.call("identify", "column", args.at(0), args.at(1)) != "#1") return std::string();
    const std::optional<std::size_t> row = t.row_at(std::stoi(args.at(1)));
    if (!row) return std::string();
    const std::vector<std::size_t> chosen = selected();
    // A click on a row of the selection switches them all; on another row, that row.
    if (std::find(chosen.begin(), chosen.end(), *row) == chosen.end()) t.select({*row});
    switch_selected();
    return std::string("break");
  });
  table.bind("<Button-1>",
             "if {[" + command_name("rule_table_click") + " %x %y] eq \"break\"} break");
  // Anywhere in the window but where Ctrl+Z undoes typing.
  const std::string undo_command =
      tk::bind_action(interp_, command_name("rule_list_undo"), [this] { undo(); });
  for (const char* keys : {"<Control-z>", "<Control-Z>"}) {
    interp_.call("bind", ".", keys,
                 "if {[winfo class %W] ni {Text Entry TEntry TCombobox}} " + undo_command);
  }
}

void RuleListController::create_menu() {
  menu_ = tk::create_menu(interp_, ".context_menu");
  const auto entry = [this](const char* label, const std::string& name,
                            std::function<void()> action) {
    menu_.add_command(label, tk::bind_action(interp_, command_name(name), std::move(action)));
  };
  entry("编辑规则…", "edit_selected_rule", [this] { edit_selected(); });
  entry("启用", "enable_selected_rules", [this] { set_selected_enabled(true); });
  entry("停用", "disable_selected_rules", [this] { set_selected_enabled(false); });
  entry("上移", "move_selected_rules_up", [this] { move_selected(true); });
  entry("下移", "move_selected_rules_down", [this] { move_selected(false); });
  entry("删除规则", "delete_selected_rule", [this] { delete_selected(); });
  menu_.add_separator();
  entry(kAddConversionEntry.data(), "add_conversion_rule", [this] { add_conversion(); });
}

// The entries act on the selected rules, and on none while a run holds the lists; one that
// would change nothing (启用 with every selected rule on, 上移 at the top …) is greyed.
void RuleListController::show_menu(int screen_x, int screen_y) const {
  const std::vector<std::size_t> rows = selected();
  const bool can_act = !window_.lists_held() && !rows.empty();
  if (rows.empty()) {
    for (int entry = 0; entry < 6; ++entry) menu_.enable_entry(entry, false);
    menu_.enable_entry(7, !window_.lists_held());
    menu_.popup_at(screen_x, screen_y);
    return;
  }
  const auto any_rule = [&](bool enabled) {
    return std::ranges::any_of(rows,
                               [&](std::size_t row) { return model_.at(row).enabled == enabled; });
  };
  menu_.enable_entry(0, can_act);                                                // 编辑规则…
  menu_.enable_entry(1, can_act && any_rule(false));                             // 启用
  menu_.enable_entry(2, can_act && any_rule(true));                              // 停用
  menu_.enable_entry(3, can_act && std::ranges::min(rows) > 0);                  // 上移
  menu_.enable_entry(4, can_act && std::ranges::max(rows) + 1 < model_.size());  // 下移
  menu_.enable_entry(5, can_act);                                                // 删除规则
  menu_.popup_at(screen_x, screen_y);
}

std::vector<std::size_t> RuleListController::selected() const {
  std::vector<std::size_t> rows = controls_.table.selected_indices();
  std::erase_if(rows, [this](std::size_t row) { return row >= model_.size(); });
  return rows;
}

void RuleListController::save() {
  store_.save_current_rules();
}

bool RuleListController::usable(const Rule& rule, const tk::TextBox& find_box,
                                const std::string& find_text) {
  // Looked at as switched on: a rule kept off now is meant to be used later.
  Rule checked = rule;
  checked.enabled = true;
  const std::vector<Failure> failures = unusable_rules({checked}, window_.mode());
  if (failures.empty()) return true;
  const FailureCause& cause = failures.front().cause;
  tk::show_error_box(interp_, std::string(kUnusableRuleTitle), unusable_rule_text(cause));
  if (const auto part = blamed_part(rule.find, cause)) {
    // The find text was trimmed: its place in the box is after the white space before it.
    const std::size_t lead =
        characters_in(std::string_view(find_text).substr(0, find_text.find(rule.find)));
    const std::string from = "1.0 + " + std::to_string(lead + part->first) + " chars";
    const std::string to = from + " + " + std::to_string(part->second) + " chars";
    find_box.call("tag", "remove", "sel", "1.0", "end");
    find_box.call("tag", "add", "sel", from, to);
    find_box.call("mark", "set", "insert", from);
    find_box.call("see", from);
    interp_.call("focus", find_box.path());
  }
  return false;
}

void RuleListController::add() {
  if (window_.lists_held()) return;
  const std::string find_text = controls_.find_box.content();
  Rule rule{trim_unicode_white_space(find_text),
            trim_unicode_white_space(controls_.replace_box.content())};
  // The rule reads its texts as they were read when it was added, whatever the buttons
  // say later.
  rule.mode = window_.mode();
  rule.match_case = controls_.match_case.is_on();
  rule.whole_word = controls_.whole_word.is_on();
  if (!rule.find.empty() && rule.replace.empty()) {
    if (!tk::ask_yes_no(interp_, std::string(kDeleteQuestionTitle), std::string(kDeleteQuestion))) {
      return;
    }
    rule.deletes = true;
  }
  if (!rule.find.empty() && !usable(rule, controls_.find_box, find_text)) return;
  if (store_.add_rule(std::move(rule))) {
    controls_.find_box.clear();
    controls_.replace_box.clear();
  }
}

void RuleListController::delete_selected() {
  if (window_.lists_held()) return;
  const std::vector<std::size_t> rows = selected();
  if (rows.empty()) return;
  if (rows.size() == 1) {
    store_.delete_rule_at(rows.front());
  } else {
    store_.delete_rules(rows);
  }
  // The rule that took the first one's place is the one to go on with.
  if (!model_.empty()) controls_.table.select({std::min(rows.front(), model_.size() - 1)});
}

void RuleListController::switch_selected() {
  const std::vector<std::size_t> rows = selected();
  if (rows.empty()) return;
  set_selected_enabled(!model_.at(rows.front()).enabled);
}

void RuleListController::set_selected_enabled(bool on) {
  if (window_.lists_held()) return;
  const std::vector<std::size_t> rows = selected();
  if (rows.empty()) return;
  const bool kept = store_.change_rules(
      [&] {
        for (std::size_t row : rows) {
          Rule rule = model_.at(row);
          if (rule.enabled == on) continue;
          rule.enabled = on;
          model_.replace(row, std::move(rule));
        }
      },
      switched_status(rows.size(), on));
  if (kept) controls_.table.select(rows);
}

void RuleListController::move_selected(bool up) {
  if (window_.lists_held()) return;
  const std::vector<std::size_t> rows = selected();
  if (rows.empty()) return;
  std::vector<std::size_t> now = rows;
  const bool kept =
      store_.change_rules([&] { now = model_.move(rows, up); }, moved_status(rows.size(), up));
  if (kept) controls_.table.select(now);
}

std::optional<ChineseConversion> RuleListController::ask_conversion(
    std::string_view title, ChineseConversion initial) {
  tk::ChoiceDialog dialog{std::string(title), "确定", "取消", {}, 0};
  for (std::size_t i = 0; i < kChineseConversions.size(); ++i) {
    dialog.choices.push_back(conversion_choice_text(kChineseConversions[i]));
    if (kChineseConversions[i] == initial) dialog.initial = i;
  }
  const std::optional<std::size_t> chosen = tk::ask_choice(interp_, dialog);
  // The run may have started while the dialog was open.
  if (!chosen || window_.lists_held()) return std::nullopt;
  return kChineseConversions[*chosen];
}

void RuleListController::add_conversion() {
  if (window_.lists_held()) return;
  if (const std::optional<ChineseConversion> chosen =
          ask_conversion(kAddConversionTitle, kChineseConversions.front())) {
    store_.add_conversion_rule(*chosen);
  }
}

void RuleListController::edit_selected() {
  if (window_.lists_held()) return;
  const std::vector<std::size_t> rows = selected();
  if (rows.empty()) return;
  const std::size_t index = rows.front();
  const Rule before = model_.at(index);
  if (before.convert) {
    // A conversion rule has no texts: its dialog is the choice of the ten conversions.
    const std::optional<ChineseConversion> chosen = ask_conversion(kEditConversionTitle, *before.convert);
    if (!chosen || *chosen == *before.convert) return;
    if (index >= model_.size() || model_.at(index) != before) return;
    Rule edited = before;
    edited.convert = *chosen;
    if (store_.change_rules([&] { model_.replace(index, edited); }, edited_status(index))) {
      controls_.table.select({index});
    }
    return;
  }
  dialog_.reset();  // the window of an earlier one goes first: the new one has its name
  dialog_ = std::make_unique<RuleEditDialog>(interp_, before, [this, index, before](Rule edited) {
    return accept_edit(index, before, std::move(edited));
  });
}

bool RuleListController::accept_edit(std::size_t index, const Rule& before, Rule edited) {
  // The dialog held the window: the rule is where it was, unless a run or a file taken in
  // changed the list meanwhile.
  if (window_.lists_held()) return false;
  if (index >= model_.size() || model_.at(index) != before) return true;
  if (edited.find.empty() || (edited.replace.empty() && !edited.deletes)) {
    const BoxText box = empty_rule_box();
    tk::show_error_box(interp_, box.title, box.text);
    return false;
  }
  if (!usable(edited, dialog_->find_box(), dialog_->find_box().content())) return false;
  if (edited == before) return true;
  if (store_.change_rules([&] { model_.replace(index, edited); }, edited_status(index))) {
    controls_.table.select({index});
  }
  return true;
}

void RuleListController::undo() {
  if (window_.lists_held()) return;
  store_.undo();
}

void RuleListController::clear() {
  if (window_.lists_held()) return;
  // The rules are only in the list and the rule file: ask before the list lets them go.
  if (!model_.empty()) {
    const BoxText question = clear_question(model_.size(), store_.active_rule_file());
    if (!tk::ask_yes_no(interp_, question.title, question.text)) return;
  }
  store_.clear_list();
  window_.set_status(std::string(kClearedStatus));
}

void RuleListController::save_as() {
  const RuleSet rules = store_.current_rules();
  const std::optional<std::string> chosen =
      tk::ask_save_file(interp_, ".json", kSavedFileTypes, window_.dialog_folder());
  if (chosen) window_.dialog_used(*chosen);
  store_.save_rules(rules, chosen.value_or(std::string()));
}

void RuleListController::import() {
  if (window_.lists_held()) return;
  const std::optional<std::string> chosen =
      tk::ask_open_file(interp_, kImportedFileTypes, window_.dialog_folder());
  if (!chosen) return;
  window_.dialog_used(*chosen);
  store_.load_rules(*chosen);
}

void RuleListController::show_counts(const RuleSet& rules, const RunSummary& summary) {
  std::vector<std::size_t> counts(rules.size(), 0);
  for (const FileOutcome& file : summary.files) {
    for (std::size_t i = 0; i < file.replacements_by_rule.size() && i < counts.size(); ++i) {
      counts[i] += file.replacements_by_rule[i];
    }
  }
  const std::vector<std::size_t> chosen = selected();
  model_.set_counts(rules, counts);
  controls_.table.select(chosen);
}

}  // namespace quillmere
