// The main window: start-up in its fixed order, the widgets of the table, the status label.
#include "app/window/win_gui.h"

#include "app/window/window_settings.h"

#include "app/file_list/drop_text.h"
#include "app/window/widget_factories.h"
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
  create_widgets();
  rule_commands_.attach(rule_list(), find_box(), replace_box());
  apply_settings(read_window_settings(std::string(kWindowSettingsFile)));
  rule_store_.remove_leftover_temporary_files();
  rule_store_.initialize_config();
  rule_store_.load_initial_rules();
  rule_store_.load_last_imported_rules();
  bind_right_button(rule_list(), [this](int x, int y) { show_context_menu(x, y); });
  // Delete does what the pop-up menus' delete entries do.
  file_list().bind("<Delete>", tk::bind_action(interp_, command_name("file_list_delete_key"),
                                               [this] { delete_selected_file(); }));
  rule_list().bind("<Delete>", tk::bind_action(interp_, command_name("rule_list_delete_key"),
                                               [this] { delete_selected_rule(); }));
  // A row too wide for its list shows its whole text while the pointer rests on it.
  tk::set_row_tooltips(file_list());
  tk::set_row_tooltips(rule_list());
  rule_commands_.create_menu();
  create_file_context_menu();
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

void WinGUI::create_widgets() {
  DroppedNames on_drop_names;
  if (drag_and_drop_) {
    on_drop_names = [this](const std::vector<std::string>& names) {
      on_drop(quote_dropped_names(names));
    };
  }
  tk_list_box_m3jw7ahp = create_tk_list_box_m3jw7ahp(
      interp_, [this](int x, int y) { show_file_context_menu(x, y); }, std::move(on_drop_names));
  tk_list_box_m3jw7v3q = create_tk_list_box_m3jw7v3q(interp_);
  tk_button_m3jwdczw = create_tk_button_m3jwdczw(interp_, [this] { import_files(); });
  tk_button_m3jwdrr5 = create_tk_button_m3jwdrr5(interp_, [this] { set_output_path(); });
  tk_button_m3jwfp3m = create_tk_button_m3jwfp3m(interp_, [this] { clear_file_list(); });
  tk_check_button_m3jwld34 = create_tk_check_button_m3jwld34(interp_, [this] { save_settings(); });
  tk_button_m3jwop1a = create_tk_button_m3jwop1a(interp_, [this] { load_rules(); });
  tk_button_m3jwpx0v = create_tk_button_m3jwpx0v(interp_, [this] { save_current_rules(); });
  tk_text_m3jws3md = create_tk_text_m3jws3md(interp_);
  tk_label_m3jwstcw = create_tk_label_m3jwstcw(interp_);
  tk_label_m3jwttkr = create_tk_label_m3jwttkr(interp_);
  tk_button_m3jwwyms = create_tk_button_m3jwwyms(interp_, [this] { add_rule_to_config(); });
  tk_button_m3jwyapr = create_tk_button_m3jwyapr(interp_, [this] { save_rules(); });
  tk_button_m3k5549l = create_tk_button_m3k5549l(interp_, [this] { clear_rules_list(); });
  tk_button_m3jwz519 = create_tk_button_m3jwz519(interp_, [this] { apply_rules(); });
  tk_text_m3jx31pb = create_tk_text_m3jx31pb(interp_);
  tk_label_m3jx3nvs = create_tk_label_m3jx3nvs(interp_);
  tk_label_conversion_status = create_tk_label_conversion_status(interp_);
  tk_check_button_m3kbnzrz =
      create_tk_check_button_m3kbnzrz(interp_, [this] { choose_mode(tk_check_button_m3kbnzrz); });
  tk_check_button_m3kbogrh =
      create_tk_check_button_m3kbogrh(interp_, [this] { choose_mode(tk_check_button_m3kbogrh); });
  tk_check_button_m3kbosq4 =
      create_tk_check_button_m3kbosq4(interp_, [this] { choose_mode(tk_check_button_m3kbosq4); });
  tk_button_m3mre811 = create_tk_button_m3mre811(interp_, [this] { open_usage_url(); });
  tk_label_m3nwl95j = create_tk_label_m3nwl95j(interp_);
  tk_label_m3nwlykl = create_tk_label_m3nwlykl(interp_);
}

void WinGUI::set_status(const std::string& text) {
  status_label().set_text(text);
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
  window.dialog_folder = [this] { return dialog_folder(); };
  window.dialog_used = [this](const std::string& chosen_file) { remember_folder_of(chosen_file); };
  window.set_status = [this](const std::string& text) { set_status(text); };
  window.error_line = [this](const std::string& line) { surroundings_.error_line(line); };
  return window;
}

}  // namespace quillmere
