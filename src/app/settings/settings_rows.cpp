// The settings dialog's rows.
#include "app/settings/settings_rows.h"

#include <algorithm>

#include "fs/name_patterns.h"

namespace quillmere {

namespace {

// The values are the names the batch tool's options take (engine/encoding_choices.h).
constexpr SettingOption kReadEncodings[] = {
    {"自动", "auto"},
    {"UTF-8", "utf-8"},
    {"GBK", "gbk"},
    {"GB18030", "gb18030"},
    {"Big5", "big5"},
    {"Shift_JIS", "shift_jis"},
    {"EUC-JP", "euc-jp"},
    {"EUC-KR", "euc-kr"},
    {"UTF-16LE", "utf-16le"},
    {"UTF-16BE", "utf-16be"},
    {"Windows-1252", "windows-1252"},
};

// The first option, "utf-8", is this row's default.
constexpr SettingOption kOutputEncodings[] = {
    {"UTF-8", "utf-8"},     {"UTF-8 带 BOM", "utf-8-bom"}, {"GBK", "gbk"},
    {"GB18030", "gb18030"}, {"与源文件相同", "source"},
};

// The first option, "crlf", is this row's default.
constexpr SettingOption kLineBreaks[] = {
    {"CR LF", "crlf"},
    {"LF", "lf"},
    {"与源文件相同", "source"},
};

// clang-format off
constexpr SettingRow kRows[] = {
    {kReadEncodingSetting, "读取编码", SettingKind::choice, kReadEncodings},
    {kOutputEncodingSetting, "输出编码", SettingKind::choice, kOutputEncodings},
    {kLineBreaksSetting, "换行", SettingKind::choice, kLineBreaks},
    // Only while the copies go into an output folder.
    {kKeepNamesSetting, "保留原文件名", SettingKind::check, {}, "0"},
    // The names a folder's walk takes, ';' between patterns; empty: every file.
    {kFileFilterSetting, "文件夹导入的文件类型", SettingKind::text, {}, kDefaultFilePatterns},
};
// clang-format on

}  // namespace

// The table is static, so the span stays valid for the whole program.
std::span<const SettingRow> settings_rows() {
  return kRows;
}

// A choice defaults to its first option's value, or "" without options. A check with no default
// gives "0"; keep_names gives "0" either way. A text row returns its default_value, which may be
// empty.
std::string_view default_value(const SettingRow& row) {
  if (row.kind == SettingKind::choice) return row.options.empty() ? "" : row.options.front().value;
  if (row.kind == SettingKind::check && row.default_value.empty()) return "0";
  return row.default_value;
}

// A text row takes any value without CR or LF, the empty one included. The final false is reached
// only for a kind outside the enum.
bool takes_value(const SettingRow& row, std::string_view value) {
  switch (row.kind) {
    case SettingKind::choice:
      return std::ranges::any_of(
          row.options, [&](const SettingOption& option) { return option.value == value; });
    case SettingKind::check:
      return value == "0" || value == "1";
    case SettingKind::text:
      return value.find_first_of("\r\n") == std::string_view::npos;
  }
  return false;
}

// The returned view points either into `values` or into the table, so it stays valid only while
// that map entry is unchanged. Example: a kept read_encoding of "latin1" is not an option, so
// "auto" is returned.
std::string_view setting_value(const SettingValues& values, std::string_view key,
                               std::span<const SettingRow> rows) {
  const auto row = std::ranges::find(rows, key, &SettingRow::key);
  if (row == rows.end()) return {};
  const auto kept = values.find(key);
  if (kept != values.end() && takes_value(*row, kept->second)) return kept->second;
  return default_value(*row);
}

}  // namespace quillmere
