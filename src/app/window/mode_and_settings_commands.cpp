// The three mode boxes as one choice of three, and the window's settings across starts.
#include <exception>
#include <utility>

#include "app/window/path_text.h"
#include "app/window/win_gui.h"
#include "app/window/window_settings.h"
#include "fs/file_io.h"
#include "messages/failure_text.h"
#include "tk/tooltip.h"

namespace quillmere {

namespace {

// The three mode boxes and the mode each stands for.
constexpr std::pair<WidgetRole, SearchMode> kModeBoxes[] = {
    {WidgetRole::plain_check, SearchMode::plain},
    {WidgetRole::extended_check, SearchMode::extended},
    {WidgetRole::pattern_check, SearchMode::pattern},
};

}  // namespace

// If the clicked box reads off after the click, it is turned back on, and every other mode box is
// turned off, so exactly one of the three stays on. With plain on, a click on pattern leaves only
// pattern on, and a second click on pattern still leaves it on. The choice is written out at once.
void WinGUI::choose_mode(WidgetRole clicked) {
  const bool on = check(clicked).is_on();
  for (const auto& [box, mode] : kModeBoxes) {
    if (box != clicked) check(box).set_on(false);
  }
  if (!on) check(clicked).set_on(true);
  save_settings();
}

// The boxes are read in the order pattern, extended, plain, so if more than one were on, pattern
// would win over extended; with none on, the mode is plain.
SearchMode WinGUI::search_mode() const {
  if (check(WidgetRole::pattern_check).is_on()) return SearchMode::pattern;
  if (check(WidgetRole::extended_check).is_on()) return SearchMode::extended;
  return SearchMode::plain;
}

// Loads saved settings into the window without saving them again. Only the box matching
// settings.mode goes on. show_output_folder comes after output_folder_ and the beside-sources box
// are set, because the label's text and grey colour are taken from both.
void WinGUI::apply_settings(const WindowSettings& settings) {
  for (const auto& [box, mode] : kModeBoxes) check(box).set_on(settings.mode == mode);
  output_folder_ = settings.output_folder;
  check(WidgetRole::beside_sources_check).set_on(settings.beside_sources);
  show_output_folder();
  dialog_folder_ = settings.dialog_folder;
  setting_values_ = settings.values;
}

// Only one settings dialog exists at a time: an open one is brought to the front instead of
// another being built.
void WinGUI::open_settings() {
  if (settings_dialog_ && settings_dialog_->is_open()) {
    settings_dialog_->raise();
    return;
  }
  // A dialog that is no longer open is destroyed before the new one is made. The callback takes
  // the dialog's values whole, replacing setting_values_, and writes them out.
  settings_dialog_.reset();
  settings_dialog_ = std::make_unique<SettingsDialog>(interp_, settings_rows(), setting_values_,
                                                      [this](SettingValues values) {
                                                        setting_values_ = std::move(values);
                                                        save_settings();
                                                      });
}

void WinGUI::set_keep_names(bool on) {
  // Stored as the text "1" or "0" under the keep-names key, replacing any earlier value.
  setting_values_.insert_or_assign(std::string(kKeepNamesSetting), std::string(on ? "1" : "0"));
  save_settings();
}

void WinGUI::set_file_filter(std::string patterns) {
  setting_values_[std::string(kFileFilterSetting)] = std::move(patterns);
  save_settings();
}

std::string WinGUI::dialog_folder() const {
  // Returns an empty string rather than a stale folder, both when none was remembered and when the
  // remembered one is no longer a directory.
  if (dialog_folder_ && is_directory(*dialog_folder_)) return *dialog_folder_;
  return {};
}

void WinGUI::remember_dialog_folder(const std::string& folder) {
  // Empty folders and the folder already remembered are ignored, so the settings file is written
  // only when the folder really changes.
  if (folder.empty() || folder == dialog_folder_) return;
  dialog_folder_ = folder;
  save_settings();
}

void WinGUI::remember_folder_of(const std::string& chosen_file) {
  // The path is normalised before its folder is taken. On POSIX a bare name such as "notes.txt"
  // has no folder part and changes nothing, while "/home/a/b.txt" remembers "/home/a".
  if (const std::optional<std::string> folder = folder_part(normalize_path(chosen_file)))
    remember_dialog_folder(*folder);
}

// Rebuilds the whole settings record from the window's current state on every call, so each caller
// saves everything, not only what it changed.
void WinGUI::save_settings() {
  WindowSettings settings;
  settings.mode = search_mode();
  settings.output_folder = output_folder_;
  settings.beside_sources = check(WidgetRole::beside_sources_check).is_on();
  settings.dialog_folder = dialog_folder_;
  settings.values = setting_values_;
  // A failed write is not thrown: it goes to standard error and to the status line, and the
  // settings stay in memory for the next save.
  try {
    write_window_settings(std::string(kWindowSettingsFile), settings);
  } catch (const std::exception& e) {
    // In the status too: a window program on Windows has no standard error to read.
    surroundings_.error_line("无法保存窗口设置: " + describe(e));
    set_status("设置未保存：无法写入 " + std::string(kWindowSettingsFile));
  }
}

}  // namespace quillmere
