// The settings dialog's rows: for each setting its label, what the user picks it with, the
// values it takes and its name in the settings file. One row of the table is one setting:
// the dialog shows it, the settings file keeps it, and the window reads it by its name.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace quillmere {

enum class SettingKind {
  choice,  // one of the row's options (a list to pick from)
  check,   // on or off: "1" or "0" (a check box)
  text,    // a line of text (an entry field)
};

// One option of a choice: what the dialog shows, and its value.
struct SettingOption {
  std::string_view label;
  std::string_view value;
};

struct SettingRow {
  std::string_view key;    // the name in the settings file
  std::string_view label;  // in the dialog, before its control
  SettingKind kind;
  std::span<const SettingOption> options;  // a choice's; the first is its default
  std::string_view default_value = {};     // a check's ("0" or "1") or a text's
};

// Every setting of the dialog, in the dialog's order.
std::span<const SettingRow> settings_rows();

// Settings by key; a key that is not there has its row's default.
using SettingValues = std::map<std::string, std::string, std::less<>>;

// The row's default value.
std::string_view default_value(const SettingRow& row);
// Whether the row takes the value: one of a choice's options, "0" or "1" for a check, any
// text without a line break.
bool takes_value(const SettingRow& row, std::string_view value);
// The value of the row of `key` among `rows`: the one kept, else its default; "" for a key
// none of the rows has.
std::string_view setting_value(const SettingValues& values, std::string_view key,
                               std::span<const SettingRow> rows = settings_rows());

// The rows' keys.
inline constexpr std::string_view kReadEncodingSetting = "read_encoding";
inline constexpr std::string_view kOutputEncodingSetting = "output_encoding";
inline constexpr std::string_view kLineBreaksSetting = "line_breaks";
inline constexpr std::string_view kKeepNamesSetting = "keep_names";
inline constexpr std::string_view kFileFilterSetting = "file_filter";

}  // namespace quillmere
