// The window's own settings, kept across starts in a small file of their own: the search
// mode, the output folder, "输出到源文件所在", the folder the file dialogs used last, and
// the values of the settings dialog's rows (the encodings, line breaks, "保留原文件名" and
// the file-name filter of a folder's walk).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/settings/settings_rows.h"
#include "engine/conversion_run.h"
#include "fs/name_patterns.h"

namespace quillmere {

// In the working directory, beside the rule files.
inline constexpr std::string_view kWindowSettingsFile = "window_settings.ini";

struct WindowSettings {
  SearchMode mode = SearchMode::plain;
  std::optional<std::string> output_folder;
  bool beside_sources = true;
  std::optional<std::string> dialog_folder;
  // By the rows' keys (settings_rows.h), each a value its row takes.
  SettingValues values = {};

  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// One "name=value" line per setting, UTF-8; the dialog's values after the others, in the
// rows' order, those that are kept. Lines that are not understood are passed over.
std::string settings_text(const WindowSettings& settings);
WindowSettings settings_from_text(std::string_view text) noexcept;

// A missing, unreadable or broken file gives the defaults.
WindowSettings read_window_settings(const std::string& path) noexcept;
// Replaces the file as a whole. Throws FileError.
void write_window_settings(const std::string& path, const WindowSettings& settings);

}  // namespace quillmere
