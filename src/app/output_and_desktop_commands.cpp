// The output folder, the window icon and the usage page.
#include <exception>

#include "app/win_gui.h"
#include "app/window_settings.h"
#include "messages/failure_text.h"
#include "tk/dialogs.h"
#include "tk/main_window.h"
#include "tk/tk_error.h"
#include "tk/tooltip.h"

namespace quillmere {

// A chosen folder says where the copies should go: "输出到源文件所在" goes off.
void WinGUI::set_output_path() {
  // When the dialog gives no folder, nothing changes: the earlier folder, the check box and the
  // settings stay as they were.
  if (std::optional<std::string> folder = tk::ask_directory(interp_)) {
    output_path_ = std::move(folder);
    // A chosen folder takes the place of writing beside the sources, so the two settings never
    // both stay on from here.
    beside_sources_check().set_on(false);
    set_status("输出文件夹已设置");
    tk::set_tooltip(output_folder_button(), "输出文件夹: " + *output_path_);
    // Saved only after the folder and the check box are set, because save_settings reads both from
    // this state.
    save_settings();
  }
}

void WinGUI::apply_settings(const WindowSettings& settings) {
  plain_check().set_on(settings.mode == SearchMode::plain);
  extended_check().set_on(settings.mode == SearchMode::extended);
  pattern_check().set_on(settings.mode == SearchMode::pattern);
  // An absent folder clears any folder set before; the tooltip is then left as it was.
  output_path_ = settings.output_folder;
  if (output_path_) tk::set_tooltip(output_folder_button(), "输出文件夹: " + *output_path_);
  beside_sources_check().set_on(settings.beside_sources);
}

void WinGUI::save_settings() {
  WindowSettings settings;
  settings.mode = search_mode();
  settings.output_folder = output_path_;
  settings.beside_sources = beside_sources_check().is_on();
  try {
    write_window_settings(std::string(kWindowSettingsFile), settings);
  } catch (const std::exception& e) {
    // A failed save is reported and not thrown, so the window goes on with its settings unsaved.
    surroundings_.error_line("无法保存窗口设置: " + describe(e));
  }
}

void WinGUI::choose_mode(const tk::CheckButton& clicked) {
  const bool on = clicked.is_on();
  for (const tk::CheckButton* box : {&plain_check(), &extended_check(), &pattern_check()}) {
    // Boxes are told apart by their widget path, so only the clicked one keeps the state its click
    // gave it.
    if (box->path() != clicked.path()) box->set_on(false);
  }
  // Turning off the box that was on leaves none, so plain comes back on. For example, clicking
  // pattern while it is on turns it off, and plain turns on.
  if (!on) plain_check().set_on(true);
  save_settings();
}

SearchMode WinGUI::search_mode() const {
  // Checked in this order, so pattern wins over extended, and plain is the result when no box is
  // on.
  if (pattern_check().is_on()) return SearchMode::pattern;
  if (extended_check().is_on()) return SearchMode::extended;
  return SearchMode::plain;
}

void WinGUI::set_icon() {
  const std::optional<std::string> icon_file = surroundings_.desktop.locate_icon_file();
  if (!icon_file) {
    // Without an icon file the window gets no icon; this is reported on the console and not
    // thrown.
    surroundings_.console("Error setting icon: 找不到图标文件 3232.ico");
    return;
  }
  try {
    tk::set_icon_from_ico(interp_, *icon_file);
  } catch (const tk::TkError& failure) {
    surroundings_.console(std::string("Error setting icon: ") + failure.what());
  }
}

void WinGUI::open_usage_url() {
  const std::optional<std::string> address = surroundings_.desktop.usage_page_address();
  // With no address nothing is opened.
  if (!address) return;
  try {
    surroundings_.desktop.open_with_default_handler(*address);
  } catch (const std::exception&) {
    // The browser starts on its own; a failure to start it is not reported.
  }
}

}  // namespace quillmere
