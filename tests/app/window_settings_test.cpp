// The window's settings file: round trips, and defaults for whatever cannot be read.
#include "app/window/window_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace quillmere {
namespace {

TEST(WindowSettings, RoundTripsThroughItsFile) {
  testing::TempDir dir;
  const std::string path = dir.file("window_settings.ini");
  EXPECT_EQ(read_window_settings(path), WindowSettings{});  // missing: the defaults
  const WindowSettings kinds[] = {
      {SearchMode::extended, "/srv/输出 文件夹", false, std::nullopt},
      {SearchMode::pattern, std::nullopt, true, "/home/用户/文档 2"},
      {SearchMode::plain, "C:\\out=1", false, "D:\\资料=旧"},
      {SearchMode::plain, "/out", false, std::nullopt, {{"keep_names", "1"}, {"file_filter", "*.txt;*.LOG"}}},
      {SearchMode::plain, std::nullopt, true, std::nullopt, {{"file_filter", ""}}},  // every file
  };
  for (const WindowSettings& settings : kinds) {
    write_window_settings(path, settings);
    EXPECT_EQ(read_window_settings(path), settings) << settings_text(settings);
  }
  // The settings dialog's values, each on its line after the others, in the rows' order.
  WindowSettings with_values;
  with_values.values = {{"line_breaks", "source"}, {"read_encoding", "shift_jis"}};
  EXPECT_EQ(settings_text(with_values),
            "mode=plain\nbeside_sources=1\nread_encoding=shift_jis\nline_breaks=source\n");
  write_window_settings(path, with_values);
  EXPECT_EQ(read_window_settings(path), with_values);
}

TEST(WindowSettings, TheDialogFolderIsALineAfterTheOthers) {
  WindowSettings settings{SearchMode::pattern, "/out", false, std::nullopt};
  const std::string without = "mode=pattern\noutput_folder=/out\nbeside_sources=0\n";
  EXPECT_EQ(settings_text(settings), without);
  settings.dialog_folder = "/home/u/资料";
  EXPECT_EQ(settings_text(settings), without + "dialog_folder=/home/u/资料\n");
  settings.dialog_folder = "/a\nb";  // cannot be kept in this form
  EXPECT_EQ(settings_text(settings), without);
}

// "保留原文件名" and the filter are settings dialog rows: written only once they are set.
TEST(WindowSettings, KeptNamesAndTheFilterAreLinesOfTheirOwn) {
  WindowSettings settings;
  EXPECT_EQ(setting_value(settings.values, kFileFilterSetting), "*.txt;*.md;*.html;*.csv;*.json");
  EXPECT_EQ(setting_value(settings.values, kKeepNamesSetting), "0");
  EXPECT_EQ(settings_text(settings), "mode=plain\nbeside_sources=1\n");
  settings.values = {{"keep_names", "1"}, {"file_filter", "*.txt;*.md;*.log"}};
  EXPECT_EQ(settings_text(settings),
            "mode=plain\nbeside_sources=1\nkeep_names=1\nfile_filter=*.txt;*.md;*.log\n");
  EXPECT_EQ(setting_value(settings_from_text("keep_names=yes\nfile_filter=*.log\n").values,
                          kKeepNamesSetting),
            "0");
  EXPECT_EQ(setting_value(settings_from_text("file_filter=\n").values, kFileFilterSetting), "");
}

TEST(WindowSettings, BrokenTextsGiveTheDefaultsForWhatIsBroken) {
  EXPECT_EQ(settings_from_text("\xFF\xFE garbage"), WindowSettings{});
  EXPECT_EQ(settings_from_text("mode=loud\nbeside_sources=maybe\n"), WindowSettings{});
  // A value its row does not take, or a name no row has, is passed over.
  EXPECT_EQ(settings_from_text("read_encoding=latin1\noutput_encoding=\nfont=big\n"),
            WindowSettings{});
  const WindowSettings partly = settings_from_text("nonsense\r\nmode=pattern\r\n");
  EXPECT_EQ(partly.mode, SearchMode::pattern);
  EXPECT_TRUE(partly.beside_sources);
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "window_settings.ini");  // not a file
  EXPECT_EQ(read_window_settings(dir.file("window_settings.ini")), WindowSettings{});
}

}  // namespace
}  // namespace quillmere
