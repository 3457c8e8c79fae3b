// The main window: start-up in its fixed order, the widgets bound to their actions, the
// controllers wired to the window, the status label.
#include "app/window/win_gui.h"

#include "app/window/window_settings.h"

#include "app/window/widget_kinds.h"
#include "app/window/window_geometry.h"
#include "tk/dialogs.h"
#include "tk/file_drop.h"
#include "tk/main_window.h"
#include "tk/tk_error.h"
#include "tk/tooltip.h"

namespace quillmere {

WinGUI::WinGUI(tk::Interpreter& interp, Surroundings surroundings)
    : interp_(interp),
      surroundings_(std::move(surroundings)),
      rule_store_(rule_list_model_, rule_store_shell()),
      rule_commands_(interp_, rule_list_model_, rule_store_, rule_list_window()) {
  // Without tkdnd the window still opens; files then come in through the dialog only.
  try {
    tk::load_drag_and_drop(interp_);
    drag_and_drop_ = true;
  } catch (const tk::TkError& failure) {
    surroundings_.error_line(std::string("拖放功能不可用: ") + failure.what());
  }
#ifndef _WIN32
  // Elsewhere than on Windows the default fonts get the size they have there, so that
  // every text fits its widget (at 10 points "要转换的文件列表" overflows its 110 pixels).
  tk::use_theme(interp_, "clam");
  tk::set_default_font_size(interp_, 9);
  // Windows shows its own dialogs, in the system's language.
  tk::use_chinese_messages(interp_);
#endif
  // The shortcut's console line comes before the icon's; the rule files fill the rule
  // list, so the widgets are there first.
  surroundings_.desktop.create_shortcut(surroundings_.console);
  apply_geometry();
  set_icon();
  widgets_ = WindowWidgets::make(interp_, role_actions());
  rule_commands_.attach(
      RuleListControls{rule_list(), widgets_.widget(WidgetRole::rule_list_scroll_bar),
                       widgets_.label(WidgetRole::rule_list_caption), find_box(), replace_box(),
                       check(WidgetRole::match_case_check), check(WidgetRole::whole_word_check)},
      tk::screen_dpi(interp_));
  files_ =
      std::make_unique<FileListController>(interp_, widgets_, file_list_window(), drag_and_drop_);
  run_ = std::make_unique<RunController>(interp_, widgets_, convert_surroundings());
  apply_settings(read_window_settings(std::string(kWindowSettingsFile)));
  rule_store_.remove_leftover_temporary_files();
  rule_store_.initialize_config();
  rule_store_.load_initial_rules();
  rule_store_.load_last_imported_rules();
  bind_right_button(rule_list(), [this](int x, int y) { show_context_menu(x, y); });
  // A row too wide for its list shows its whole text while the pointer rests on it.
  tk::set_row_tooltips(widgets_.list_box(WidgetRole::file_list));
  // The status label is narrow; a longer status (a backup's path, what another window
  // changed) is read whole with the pointer on it.
  tk::set_own_text_tooltip(widgets_.label(WidgetRole::status_label));
  rule_commands_.create_menu();
  interp_.call("wm", "protocol", ".", "WM_DELETE_WINDOW",
               tk::bind_action(interp_, command_name("close_window"), [this] { close_window(); }));
  bind_preview_key();
}

void WinGUI::apply_geometry() {
  tk::set_title(interp_, "Quillmere");
  const tk::ScreenSize screen = tk::screen_size(interp_);
  const WindowSize size = window_size(tk::screen_dpi(interp_));
  const WindowPosition at = centred_position(screen.width, screen.height, size);
  tk::set_geometry(interp_, size.width, size.height, at.x, at.y);
  tk::set_resizable(interp_, false, false);
}

std::vector<RoleAction> WinGUI::role_actions() {
  using enum WidgetRole;
  return {
      {import_files_button, [this] { files_->import_files(); }},
      {output_folder_button, [this] { choose_output_folder(); }},
      {clear_files_button, [this] { files_->clear(); }},
      {beside_sources_check,
       [this] {
         show_output_folder();
         save_settings();
       }},
      {import_rules_button, [this] { load_rules(); }},
      {save_rules_button, [this] { save_current_rules(); }},
      {add_rule_button, [this] { add_rule_to_config(); }},
      {save_rules_as_button, [this] { save_rules(); }},
      {clear_rules_button, [this] { clear_rules_list(); }},
      {convert_button, [this] { press_convert(); }},
      {plain_check, [this] { choose_mode(plain_check); }},
      {extended_check, [this] { choose_mode(extended_check); }},
      {pattern_check, [this] { choose_mode(pattern_check); }},
      {usage_button, [this] { open_usage_url(); }},
      {preview_button, [this] { open_preview(); }},
      // Read when a rule is added.
      {match_case_check, [] {}},
      {whole_word_check, [] {}},
      {settings_button, [this] { open_settings(); }},
  };
}

FileListWindow WinGUI::file_list_window() {
  FileListWindow window;
  window.run_going_on = [this] { return conversion_running(); };
  window.dialog_folder = [this] { return dialog_folder(); };
  window.remember_dialog_folder = [this](const std::string& folder) {
    remember_dialog_folder(folder);
  };
  window.open_folder = [this](const std::string& folder) {
    surroundings_.desktop.open_with_default_handler(folder);
  };
  window.open_preview = [this] { open_preview(); };
  window.name_filter = [this] {
    NameFilter filter;
    filter.include = NamePatterns(file_filter());
    return filter;
  };
  return window;
}

ConvertSurroundings WinGUI::convert_surroundings() {
  ConvertSurroundings with;
  with.save_current_rules = [this] { rule_store_.save_current_rules_before_run(); };
  with.file_rows = [this] { return files_->rows(); };
  with.set_status = [this](const std::string& text) { set_status(text); };
  with.current_rules = [this] { return rule_store_.current_rules(); };
  with.options = [this] { return conversion_options(); };
  with.console = surroundings_.console;
  with.counted = [this](const RuleSet& rules, const RunSummary& summary) {
    rule_commands_.show_counts(rules, summary);
  };
  with.error_box = [this](const std::string& title, const std::string& text) {
    tk::show_error_box(interp_, title, text);
  };
  with.show_report = [this](RunReport report) { show_report(std::move(report)); };
  return with;
}

void WinGUI::show_report(RunReport report) {
  report_.reset();
  report_ = std::make_unique<RunReportWindow>(
      interp_, std::move(report),
      [this](const std::string& folder) { surroundings_.desktop.open_with_default_handler(folder); });
}

void WinGUI::press_convert() {
  // While a folder is walked the button reads kStopScanText.
  if (files_->scanning()) return files_->stop_scan();
  if (run_->running()) return run_->stop();
  if (!copies_have_a_place()) return;
  run_->start();
}

void WinGUI::set_status(const std::string& text) {
  widgets_.label(WidgetRole::status_label).set_text(text);
}

RuleStoreShell WinGUI::rule_store_shell() {
  RuleStoreShell shell;
  shell.error_box = [this](const std::string& title, const std::string& text) {
    tk::show_error_box(interp_, title, text);
  };
  shell.info_box = [this](const std::string& title, const std::string& text) {
    tk::show_info_box(interp_, title, text);
  };
  shell.ask_yes_no = [this](const std::string& title, const std::string& text) {
    return tk::ask_yes_no(interp_, title, text);
  };
  shell.set_status = [this](const std::string& text) { set_status(text); };
  shell.error_line = [this](const std::string& line) { surroundings_.error_line(line); };
  return shell;
}

RuleListWindow WinGUI::rule_list_window() {
  RuleListWindow window;
  window.lists_held = [this] { return conversion_running(); };
  window.mode = [this] { return search_mode(); };
  window.dialog_folder = [this] { return dialog_folder(); };
  window.dialog_used = [this](const std::string& chosen_file) { remember_folder_of(chosen_file); };
  window.set_status = [this](const std::string& text) { set_status(text); };
  window.error_line = [this](const std::string& line) { surroundings_.error_line(line); };
  return window;
}

}  // namespace quillmere
