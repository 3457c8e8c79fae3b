// The window's own settings file.
#include "app/window/window_settings.h"

#include <algorithm>

#include "fs/file_io.h"
#include "text/utf8_check.h"

namespace quillmere {

namespace {

// Any enum value outside the three cases falls back to "plain", the same mode that
// settings_from_text keeps when a line names none it knows.
const char* mode_name(SearchMode mode) {
  switch (mode) {
    case SearchMode::plain: return "plain";
    case SearchMode::extended: return "extended";
    case SearchMode::pattern: return "pattern";
  }
  return "plain";
}

}  // namespace

std::string settings_text(const WindowSettings& settings) {
  // The mode line is always written, so even default settings give a non-empty text.
  std::string text = std::string("mode=") + mode_name(settings.mode) + "\n";
  // A folder name with a line break in it cannot be kept in this form.
  if (settings.output_folder && settings.output_folder->find_first_of("\r\n") == std::string::npos)
    text += "output_folder=" + *settings.output_folder + "\n";
  text += std::string("beside_sources=") + (settings.beside_sources ? "1" : "0") + "\n";
  if (settings.dialog_folder && settings.dialog_folder->find_first_of("\r\n") == std::string::npos)
    text += "dialog_folder=" + *settings.dialog_folder + "\n";
  // Values are written in settings_rows() order and only when takes_value accepts them, the same
  // test that settings_from_text applies when reading.
  for (const SettingRow& row : settings_rows()) {
    const auto kept = settings.values.find(row.key);
    if (kept != settings.values.end() && takes_value(row, kept->second))
      text += std::string(row.key) + "=" + kept->second + "\n";
  }
  return text;
}

WindowSettings settings_from_text(std::string_view text) noexcept {
  WindowSettings settings;
  // Text that is not strict UTF-8 gives all the defaults, not a partial read.
  if (!is_strict_utf8(text)) return settings;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a closing '\n' is still read, and the loop ends once nothing follows it.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // One trailing '\r' is dropped so CR LF files read alike: "mode=pattern\r\n" gives name "mode"
    // and value "pattern".
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The split is at the first '=', so a value may hold more: "output_folder=a=b" keeps "a=b".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    // Only the two non-default names change the mode; any other value leaves it as already set.
    if (name == "mode") {
      if (value == "extended") settings.mode = SearchMode::extended;
      if (value == "pattern") settings.mode = SearchMode::pattern;
    } else if (name == "output_folder" && !value.empty()) {
      settings.output_folder = std::string(value);
    } else if (name == "dialog_folder" && !value.empty()) {
      settings.dialog_folder = std::string(value);
    } else if (name == "beside_sources" && (value == "0" || value == "1")) {
      settings.beside_sources = value == "1";
    } else if (const auto row = std::ranges::find(settings_rows(), name, &SettingRow::key);
               row != settings_rows().end() && takes_value(*row, value)) {
      // A key given twice keeps its last accepted value.
      settings.values[std::string(name)] = std::string(value);
    }
  }
  return settings;
}

WindowSettings read_window_settings(const std::string& path) noexcept {
  try {
    // A missing file gives the defaults without trying to read.
    if (!path_exists(path)) return {};
    return settings_from_text(read_file_bytes(path));
  } catch (...) {
    return {};
  }
}

void write_window_settings(const std::string& path, const WindowSettings& settings) {
  replace_file_atomically(path, settings_text(settings));
}

}  // namespace quillmere
