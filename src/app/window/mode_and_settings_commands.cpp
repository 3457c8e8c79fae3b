// The three mode boxes as one choice, and the window's settings across starts.
#include <exception>

#include "app/window/path_text.h"
#include "app/window/win_gui.h"
#include "app/window/window_settings.h"
#include "fs/file_io.h"
#include "messages/failure_text.h"
#include "tk/tooltip.h"

namespace quillmere {

void WinGUI::choose_mode(const tk::CheckButton& clicked) {
  const bool on = clicked.is_on();
  for (const tk::CheckButton* box : {&plain_check(), &extended_check(), &pattern_check()}) {
    if (box->path() != clicked.path()) box->set_on(false);
  }
  if (!on) plain_check().set_on(true);
  save_settings();
}

SearchMode WinGUI::search_mode() const {
  if (pattern_check().is_on()) return SearchMode::pattern;
  if (extended_check().is_on()) return SearchMode::extended;
  return SearchMode::plain;
}

void WinGUI::apply_settings(const WindowSettings& settings) {
  plain_check().set_on(settings.mode == SearchMode::plain);
  extended_check().set_on(settings.mode == SearchMode::extended);
  pattern_check().set_on(settings.mode == SearchMode::pattern);
  output_path_ = settings.output_folder;
  if (output_path_) tk::set_tooltip(output_folder_button(), "输出文件夹: " + *output_path_);
  beside_sources_check().set_on(settings.beside_sources);
  dialog_folder_ = settings.dialog_folder;
}

std::string WinGUI::dialog_folder() const {
  if (dialog_folder_ && is_directory(*dialog_folder_)) return *dialog_folder_;
  return {};
}

void WinGUI::remember_dialog_folder(const std::string& folder) {
  if (folder.empty() || folder == dialog_folder_) return;
  dialog_folder_ = folder;
  save_settings();
}

void WinGUI::remember_folder_of(const std::string& chosen_file) {
  if (const std::optional<std::string> folder = folder_part(normalize_path(chosen_file)))
    remember_dialog_folder(*folder);
}

void WinGUI::save_settings() {
  WindowSettings settings;
  settings.mode = search_mode();
  settings.output_folder = output_path_;
  settings.beside_sources = beside_sources_check().is_on();
  settings.dialog_folder = dialog_folder_;
  try {
    write_window_settings(std::string(kWindowSettingsFile), settings);
  } catch (const std::exception& e) {
    // In the status too: a window program on Windows has no standard error to read.
    surroundings_.error_line("无法保存窗口设置: " + describe(e));
    set_status("设置未保存：无法写入 " + std::string(kWindowSettingsFile));
  }
}

}  // namespace quillmere
