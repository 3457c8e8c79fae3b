// The Convert button: the run over the file list with the rules of the rule list, its
// status texts and the report of the files that failed; and the output folder choice.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

class ConversionTest : public WindowTest {
 protected:
  // Records every text the status label is given, in order.
  void record_status_texts() {
    tcl("proc ::record_status {command args} {"
        " if {[lindex $command 1] eq {configure}} { lappend ::status_texts [lindex $command 3] } "
        "}");
    tcl("set ::status_texts {}");
    interp().call("trace", "add", "execution", label(status_label).path(), "enter",
                  "::record_status");
  }
  Rows status_texts() { return interp().list_elements(interp().get_var("::status_texts")); }
  void drop(const Rows& paths) {
    std::string text;
    for (const std::string& path : paths) text += "\"" + path + "\" ";
    window_->files().on_drop(text);
    // A folder among them is walked in the background first.
    EXPECT_TRUE(pump_until([&] { return !window_->scanning_folder(); }));
  }
};

TEST_F(ConversionTest, FailedAndMissingFilesAreCountedAndListed) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "甲", "replace": "乙"}]})");
  write_bytes(file("good.txt"), "甲甲\n");
  std::filesystem::create_directory(file("folder"));
  start_window();
  drop({file("good.txt"), file("folder"), file("gone.txt")});
  record_status_texts();
  convert();

  EXPECT_EQ(read_bytes(file("goodOK.txt")), "乙乙\r\n");
  EXPECT_EQ(status(), "转换完成，失败 2 个");
  const Rows texts = status_texts();
  // The files done, and the percent of the run's bytes: here all in the one good file.
  const Rows expected_progress = {"转换中... 1/3 (100%)", "转换中... 2/3 (100%)",
                                  "转换中... 3/3 (100%)"};
  ASSERT_GE(texts.size(), 6u);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "转换中..."), texts.end());
  EXPECT_EQ(Rows(texts.end() - 5, texts.end() - 2), expected_progress);
  const Rows boxes = message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("error|错误|以下 2 个文件转换失败:\n" + file("folder") + ": "))
      << boxes[0];
  EXPECT_TRUE(boxes[0].ends_with("\n" + file("gone.txt") + ": 文件不存在")) << boxes[0];
  EXPECT_NE(std::find(console_.begin(), console_.end(), "文件不存在: " + file("gone.txt")),
            console_.end());
}

// A settings file that cannot be written is said in the status, not only on standard error.
TEST_F(ConversionTest, SettingsThatCannotBeSavedAreReported) {
  std::filesystem::create_directory(file("window_settings.ini"));
  start_window();
  press(check_button(pattern_check));
  EXPECT_EQ(status(), "设置未保存：无法写入 window_settings.ini");
  ASSERT_EQ(error_lines_.size(), 1u);
  EXPECT_TRUE(error_lines_[0].starts_with("无法保存窗口设置: ")) << error_lines_[0];
}

// "普通式", "扩展式" and "正达式" are one choice: exactly one is on at any time.
TEST_F(ConversionTest, TheThreeModeBoxesAreOneChoice) {
  start_window();
  auto on = [&] {
    return std::string(check_button(plain_check).is_on() ? "P" : "") +
           (check_button(extended_check).is_on() ? "E" : "") +
           (check_button(pattern_check).is_on() ? "R" : "");
  };
  EXPECT_EQ(on(), "P");
  const std::pair<const tk::CheckButton*, const char*> clicks[] = {
      {&check_button(extended_check), "E"},  // turning one on turns the others off
      {&check_button(pattern_check), "R"},
      {&check_button(pattern_check), "P"},  // turning off the one that is on: 普通式
      {&check_button(plain_check), "P"},    // 普通式 cannot be turned off by itself
      {&check_button(extended_check), "E"},
      {&check_button(plain_check), "P"},
  };
  for (const auto& [box, expected] : clicks) {
    press(*box);
    EXPECT_EQ(on(), expected);
  }
}

TEST_F(ConversionTest, EachModeReadsTheRulesItsOwnWay) {
  write_bytes(file("txtmd.json"), R"j({"rules": [{"find": "(\\d+)", "replace": "<\\1>"}]})j");
  write_bytes(file("in.txt"), "a1 (\\d+)");
  start_window();
  drop({file("in.txt")});
  convert();
  EXPECT_EQ(read_bytes(file("inOK.txt")), "a1 <\\1>");
  press(check_button(pattern_check));
  convert();
  EXPECT_EQ(read_bytes(file("inOK.txt")), "a<1> (\\d+)");
  EXPECT_EQ(status(), "转换完成");
  EXPECT_TRUE(message_boxes().empty());

}

// The mode, the folder and the box are kept in the window's settings file across starts.
TEST_F(ConversionTest, ModeAndOutputFolderAreRememberedAcrossStarts) {
  write_bytes(file("window_settings.ini"), "mode=pattern\noutput_folder=/srv/out\nbeside_sources=0\n");
  start_window();
  EXPECT_TRUE(check_button(pattern_check).is_on());
  EXPECT_FALSE(check_button(plain_check).is_on());
  EXPECT_FALSE(check_button(beside_sources_check).is_on());
  EXPECT_EQ(window_->output_folder(), "/srv/out");
  press(check_button(extended_check));
  EXPECT_EQ(read_bytes(file("window_settings.ini")),
            "mode=extended\noutput_folder=/srv/out\nbeside_sources=0\n");
  press(check_button(beside_sources_check));
  EXPECT_EQ(read_bytes(file("window_settings.ini")),
            "mode=extended\noutput_folder=/srv/out\nbeside_sources=1\n");
}

// 扩展式: \n\n by \n squeezes blank lines.
TEST_F(ConversionTest, ExtendedRulesSqueezeBlankLines) {
  write_bytes(file("txtmd.json"), R"j({"rules": [{"find": "\\n\\n", "replace": "\\n"}]})j");
  write_bytes(file("blank.txt"), "one\r\n\r\ntwo\r\n");
  start_window();
  drop({file("blank.txt")});
  press(check_button(extended_check));
  convert();
  EXPECT_EQ(read_bytes(file("blankOK.txt")), "one\r\ntwo\r\n");
  EXPECT_EQ(status(), "转换完成");
}

TEST_F(ConversionTest, AnEmptyFileListSavesTheRulesAndSaysSo) {
  write_bytes(file("txtmd.json"), R"({"rules": []})");
  start_window();
  convert();
  EXPECT_EQ(status(), "没有选择任何文件");
  EXPECT_EQ(read_bytes(file("txtmd.json")), "{\r\n    \"rules\": []\r\n}");
  EXPECT_TRUE(message_boxes().empty());
}

TEST_F(WindowTest, OutputFolderIsStoredAndKeptWhenTheChooserIsCancelled) {
  start_window();
  EXPECT_FALSE(window_->output_folder().has_value());
  answer("tk_chooseDirectory", "/srv/出力");
  answer("tk_chooseDirectory", "");
  press(widget(output_folder_button));
  press(widget(output_folder_button));
  EXPECT_EQ(window_->output_folder(), "/srv/出力");
  EXPECT_FALSE(check_button(beside_sources_check).is_on());  // a chosen folder is where copies go
  EXPECT_EQ(status(), "输出文件夹已设置");
  // The whole path shows while the pointer rests on the button.
  EXPECT_EQ(
      interp().get_var("::quillmere::tooltip::texts(" + widget(output_folder_button).path() + ")"),
      "输出文件夹: /srv/出力");
}

TEST_F(ConversionTest, CopiesGoIntoTheChosenFolderOnceTheBoxIsOff) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "甲", "replace": "乙"}]})");
  write_bytes(file("in.txt"), "甲\n");
  std::filesystem::create_directory(file("out"));
  start_window();
  drop({file("in.txt")});
  press(check_button(beside_sources_check));  // off, and no folder chosen yet
  convert();
  ASSERT_EQ(message_boxes().size(), 1u);
  EXPECT_TRUE(message_boxes()[0].starts_with("error|错误|请先用“输出文件路径”选择输出文件夹"))
      << message_boxes()[0];
  EXPECT_FALSE(std::filesystem::exists(file("inOK.txt")));

  answer("tk_chooseDirectory", file("out"));
  press(widget(output_folder_button));
  convert();
  EXPECT_EQ(read_bytes(file("out/inOK.txt")), "乙\r\n");
  EXPECT_FALSE(std::filesystem::exists(file("inOK.txt")));
}

TEST_F(WindowTest, UsageButtonOpensTheUsagePage) {
  start_window();
  press(widget(usage_button));
  EXPECT_EQ(opened_, Rows({"https://example.org/usage"}));
  EXPECT_TRUE(message_boxes().empty());
}

// A page that nothing can open, and a page that is not there, are named in an error box
// with the reason; nothing goes to the event loop's error report or standard error.
TEST_F(WindowTest, UsagePageThatCannotBeOpenedIsNamedInAnErrorBox) {
  struct Case {
    const char* what;
    UsagePage page;
    std::optional<std::string> handler_failure;
    std::string reason;
  };
  const std::string page_path = file("使用 说明/usage.html");
  const std::string no_handler = "无法启动 xdg-open: 文件或文件夹不存在";
  const std::vector<Case> cases = {
      {"nothing can open it", {page_path, "file://" + page_path}, no_handler, no_handler},
      {"the page is missing", {page_path, std::nullopt}, std::nullopt, "找不到该文件"},
      {"the configured address fails",
       {"https://example.org/使用说明", "https://example.org/使用说明"},
       "no browser",
       "no browser"},
  };
  start_window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    usage_page_ = c.page;
    handler_failure_ = c.handler_failure;
    tcl("set ::stand_in::calls {}");
    interp().call("after", "idle", widget(usage_button).path(), "invoke");
    settle();
    EXPECT_EQ(message_boxes(),
              Rows({"error|错误|无法打开使用说明：" + c.page.place + "\n" + c.reason}));
    EXPECT_TRUE(background_errors_.empty()) << background_errors_.at(0);
    EXPECT_TRUE(error_lines_.empty());
  }
  EXPECT_TRUE(opened_.empty());
}

}  // namespace
}  // namespace quillmere::testing
