// The settings dialog "设置": opened by "设置…", one row per setting, its choices kept in
// the settings file on 确定 and used by the next run; 取消 changes nothing. Rows of every
// kind the table can hold (a choice, a check box, a line of text) keep their values.
#include "app/settings/settings_dialog.h"

#include "window_fixture.h"

namespace quillmere::testing {
namespace {

class SettingsDialogTest : public WindowTest {
 protected:
  SettingsDialog& dialog() {
    SettingsDialog* open = window_->settings_dialog();
    if (open == nullptr || !open->is_open()) throw std::runtime_error("no settings dialog");
    return *open;
  }
  std::string shown(std::size_t row) { return dialog().control(row).call("get"); }
  void pick(std::size_t row, const std::string& label) { dialog().control(row).call("set", label); }
};

TEST_F(SettingsDialogTest, TheChoicesAreKeptOnOkAndUsedByTheNextRun) {
  start_window();
  EXPECT_EQ(widget(settings_button).cget("-text"), "设置…");
  press(widget(settings_button));
  settle();
  EXPECT_EQ(interp().call("wm", "title", dialog().window().path()), "设置");
  // The labels, and the defaults: today's behaviour.
  EXPECT_EQ(tcl("lmap w [lsort -dictionary [winfo children .settings.rows]] {"
                "if {[winfo class $w] eq {TLabel}} {$w cget -text} else continue}"),
            "读取编码 输出编码 换行 保留原文件名 文件夹导入的文件类型");
  EXPECT_EQ(shown(0), "自动");
  EXPECT_EQ(shown(1), "UTF-8");
  EXPECT_EQ(shown(2), "CR LF");
  EXPECT_EQ(interp().list_elements(dialog().control(1).cget("-values")),
            (std::vector<std::string>{"UTF-8", "UTF-8 带 BOM", "GBK", "GB18030", "与源文件相同"}));

  pick(0, "Big5");
  pick(1, "GBK");
  pick(2, "LF");
  press(dialog().ok_button());
  settle();
  EXPECT_FALSE(window_->settings_dialog()->is_open());
  const std::string settings = read_bytes(file("window_settings.ini"));
  EXPECT_NE(settings.find("\nread_encoding=big5\noutput_encoding=gbk\nline_breaks=lf\n"),
            std::string::npos)
      << settings;
  const ConversionOptions options = window_->conversion_options();
  EXPECT_EQ(options.read_choice, ReadChoice::big5);
  EXPECT_EQ(options.output_encoding, OutputEncoding::gbk);
  EXPECT_EQ(options.line_breaks, LineBreakChoice::lf);

  // 甲 in Big5, written as GBK with LF.
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "甲", "replace": "乙"}]})");
  write_bytes(file("big5.txt"), "\xA5\xD2\r\n");
  window_->files().on_drop("\"" + file("big5.txt") + "\"");
  convert();
  EXPECT_EQ(read_bytes(file("big5OK.txt")), "\xD2\xD2\n");

  // The dialog opens again with the kept choices; 取消 keeps them as they were.
  press(widget(settings_button));
  settle();
  EXPECT_EQ(shown(1), "GBK");
  pick(1, "与源文件相同");
  press(dialog().cancel_button());
  settle();
  EXPECT_EQ(window_->conversion_options().output_encoding, OutputEncoding::gbk);
  EXPECT_EQ(read_bytes(file("window_settings.ini")), settings);

  // "保留原文件名" and the folder walk's filter are rows of the same dialog.
  press(widget(settings_button));
  settle();
  EXPECT_EQ(tcl("set [" + dialog().control(3).path() + " cget -variable]"), "0");
  EXPECT_EQ(shown(4), "*.txt;*.md;*.html;*.csv;*.json");
  dialog().control(3).call("invoke");
  dialog().control(4).call("delete", "0", "end");
  dialog().control(4).call("insert", "0", "*.log");
  press(dialog().ok_button());
  settle();
  EXPECT_TRUE(window_->keep_names());
  EXPECT_EQ(window_->file_filter(), "*.log");
  EXPECT_NE(read_bytes(file("window_settings.ini")).find("\nkeep_names=1\nfile_filter=*.log\n"),
            std::string::npos);
}

// A settings file from an earlier start: the dialog shows its values; values it does not
// know are passed over for the defaults.
TEST_F(SettingsDialogTest, TheSettingsFileGivesTheDialogItsValues) {
  write_bytes(file("window_settings.ini"),
              "mode=plain\nbeside_sources=1\nread_encoding=euc-kr\noutput_encoding=klingon\n"
              "line_breaks=source\n");
  start_window();
  press(widget(settings_button));
  settle();
  EXPECT_EQ(shown(0), "EUC-KR");
  EXPECT_EQ(shown(1), "UTF-8");
  EXPECT_EQ(shown(2), "与源文件相同");
  EXPECT_EQ(window_->conversion_options().read_choice, ReadChoice::euc_kr);
  EXPECT_EQ(window_->conversion_options().line_breaks, LineBreakChoice::source);
}

// Rows of the two other kinds, as a table with them makes them: a check box and a line of
// text, each with its default and its value handed over on 确定.
TEST_F(SettingsDialogTest, CheckAndTextRowsKeepTheirValues) {
  start_window();
  static constexpr SettingOption kLetters[] = {{"甲", "a"}, {"乙", "b"}};
  static constexpr SettingRow kRows[] = {
      {"letter", "字母", SettingKind::choice, kLetters},
      {"keep", "保留", SettingKind::check, {}, "1"},
      {"filter", "文件类型", SettingKind::text, {}, "*.txt;*.md"},
  };
  std::optional<SettingValues> accepted;
  SettingsDialog dialog(interp(), kRows, SettingValues{{"letter", "b"}},
                        [&](SettingValues values) { accepted = std::move(values); });
  settle();
  EXPECT_EQ(dialog.control(0).call("get"), "乙");
  EXPECT_EQ(tcl("set [" + dialog.control(1).path() + " cget -variable]"), "1");
  EXPECT_EQ(dialog.control(2).call("get"), "*.txt;*.md");
  dialog.control(1).call("invoke");  // off
  dialog.control(2).call("delete", "0", "end");
  dialog.control(2).call("insert", "0", "*.log");
  press(dialog.ok_button());
  ASSERT_TRUE(accepted);
  EXPECT_EQ(*accepted, (SettingValues{{"filter", "*.log"}, {"keep", "0"}, {"letter", "b"}}));
  EXPECT_FALSE(dialog.is_open());
}

}  // namespace
}  // namespace quillmere::testing
