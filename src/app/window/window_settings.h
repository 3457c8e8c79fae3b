// The window's own settings, kept across starts in a small file of their own: the search
// mode, the output folder, "输出到源文件所在", the folder the file dialogs used last,
// "保留原文件名" and the file-name filter of a folder's walk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
  // "保留原文件名": copies in the output folder keep their sources' names (keep_names=1).
  bool keep_names = false;
  // The patterns a folder's walk takes (file_filter=*.txt;*.md); "" takes every file.
  std::string file_filter = std::string(kDefaultFilePatterns);

  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// One "name=value" line per setting, UTF-8. Lines that are not understood are passed over.
std::string settings_text(const WindowSettings& settings);
WindowSettings settings_from_text(std::string_view text) noexcept;

// A missing, unreadable or broken file gives the defaults.
WindowSettings read_window_settings(const std::string& path) noexcept;
// Replaces the file as a whole. Throws FileError.
void write_window_settings(const std::string& path, const WindowSettings& settings);

}  // namespace quillmere
