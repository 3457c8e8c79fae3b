// The Convert button: the run over the file list with the rules of the rule list, its
// status texts and the report of the files that failed; and the output folder choice.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "messages/run_report.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

class ConversionTest : public WindowTest {
 protected:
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
  // No message box: the report window lists the failures under their reasons.
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_EQ(report_summary(), "已转换 1 个文件：有替换 1 个，无变化 0 个\n失败 2 个文件\n共替换 2 处\n"
                              "副本位置: 源文件所在文件夹（第一个: " + work_.path().string() + "）");
  EXPECT_EQ(report_sections(), "无法读取: 这是一个文件夹，不是文件\n    " + file("folder") +
                                   "\n文件不存在\n    " + file("gone.txt"));
  EXPECT_NE(std::find(console_.begin(), console_.end(), "文件不存在: " + file("gone.txt")),
            console_.end());
}

// Ten files failing for one reason (the output folder went away after it was chosen) are
// one heading with ten paths in a window that scrolls, never a box taller than the screen;
// 复制 puts the whole report on the clipboard, "打开输出文件夹" hands the folder to the
// desktop as it is.
TEST_F(ConversionTest, TheReportGroupsFailuresAndOpensTheOutputFolder) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "甲", "replace": "乙"}]})");
  Rows paths;
  for (int i = 0; i < 10; ++i) {
    paths.push_back(file("in" + std::to_string(i) + ".txt"));
    write_bytes(paths.back(), "甲\n");
  }
  std::filesystem::create_directory(file("out put"));
  start_window();
  answer("tk_chooseDirectory", file("out put"));
  press(widget(output_folder_button));
  drop(paths);
  convert();
  ASSERT_NE(window_->report(), nullptr);
  EXPECT_TRUE(report_summary().ends_with("副本位置: " + file("out put"))) << report_summary();
  press(window_->report()->open_folder_button());
  EXPECT_EQ(opened_, Rows({file("out put")}));

  // The folder is not writable any more: files that cannot make their copies share a heading.
  std::filesystem::remove_all(file("out put"));
  std::filesystem::create_directory(file("out put"));
  write_bytes(file("out put/in3OK.txt"), "");
  std::filesystem::remove(file("out put/in3OK.txt"));
  std::filesystem::create_directory(file("out put/in3OK.txt"));  // a folder where a copy goes
  convert();
  const std::string sections = report_sections();
  EXPECT_EQ(std::count(sections.begin(), sections.end(), '\n'), 1) << sections;
  press(window_->report()->copy_button());
  EXPECT_EQ(tcl("clipboard get"), report_text(window_->report()->report()));
  EXPECT_NE(tcl("clipboard get").find(file("in3.txt")), std::string::npos);
  // The sections' text scrolls and is at most as tall as the screen.
  EXPECT_LE(std::stoi(tcl("winfo reqheight .run_report")), std::stoi(tcl("winfo screenheight .")));
  EXPECT_TRUE(message_boxes().empty());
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

// "普通式", "扩展式" and "正达式" are one choice of three: exactly one is on at any time.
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
      {&check_button(pattern_check), "R"},  // a click on the one that is on leaves it on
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
  const std::string chosen = file("出力");
  std::filesystem::create_directory(chosen);
  answer("tk_chooseDirectory", chosen);
  answer("tk_chooseDirectory", "");
  press(widget(output_folder_button));
  press(widget(output_folder_button));
  EXPECT_EQ(window_->output_folder(), chosen);
  EXPECT_FALSE(check_button(beside_sources_check).is_on());  // a chosen folder is where copies go
  EXPECT_EQ(status(), "输出文件夹已设置");
  // The whole path shows while the pointer rests on the button.
  EXPECT_EQ(
      interp().get_var("::quillmere::tooltip::texts(" + widget(output_folder_button).path() + ")"),
      "输出文件夹: " + chosen);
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
  EXPECT_TRUE(pump_until([&] { return !window_->opening_usage_page(); }));
  settle();
  EXPECT_EQ(opened_, Rows({"https://example.org/usage"}));
  EXPECT_TRUE(message_boxes().empty());

  // The desktop has no browser for it: a box says where the page is.
  handler_finds_no_program_ = true;
  usage_page_ = {file("usage.html"), "file://" + file("usage.html")};
  interp().call("after", "idle", widget(usage_button).path(), "invoke");
  settle();
  EXPECT_TRUE(pump_until([&] { return !window_->opening_usage_page(); }));
  settle();
  EXPECT_EQ(message_boxes(),
            Rows({"info|使用说明|没有找到可以打开使用说明的浏览器。使用说明在：\n" + file("usage.html")}));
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
    EXPECT_TRUE(pump_until([&] { return !window_->opening_usage_page(); }));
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

namespace quillmere::testing {
namespace {

// The output folder is checked when chosen and before a run: a missing one is made once
// the user agrees, one that cannot be written is refused with why before any file is
// read; the label beside the button shows it, elided in the middle, whole in its tooltip.
TEST_F(ConversionTest, TheOutputFolderIsCheckedAndShown) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "甲", "replace": "乙"}]})");
  write_bytes(file("in.txt"), "甲\n");
  start_window();
  EXPECT_EQ(label(output_folder_label).cget("-text"), "未选择输出文件夹");
  const std::string deep = file("很长的输出文件夹名字/第二层/第三层/out");
  answer("tk_chooseDirectory", deep);
  answer("tk_messageBox", "no");
  press(widget(output_folder_button));
  EXPECT_EQ(message_boxes(), Rows({"question|输出文件夹|输出文件夹不存在，要创建吗？\n" + deep}));
  EXPECT_FALSE(window_->output_folder());
  answer("tk_chooseDirectory", deep);
  answer("tk_messageBox", "yes");
  press(widget(output_folder_button));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_EQ(window_->output_folder(), deep);
  const std::string shown = label(output_folder_label).cget("-text");
  EXPECT_NE(shown.find("…"), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("out")) << shown;
  EXPECT_TRUE(deep.starts_with(shown.substr(0, shown.find("…")))) << shown;
  EXPECT_EQ(tcl("set ::quillmere::tooltip::texts(" + label(output_folder_label).path() + ")"),
            "输出文件夹: " + deep);

  // Gone before the run: asked again, and 否 reads no file.
  std::filesystem::remove(deep);
  tcl("set ::stand_in::calls {}");
  drop({file("in.txt")});
  answer("tk_messageBox", "no");
  press(widget(convert_button));
  settle();
  EXPECT_FALSE(window_->conversion_running());
  EXPECT_EQ(message_boxes().size(), 1u);
  EXPECT_TRUE(console_.empty() || console_.back().find("in.txt") == std::string::npos);

  // Not a folder that can be written: refused with the reason, before the rules are saved.
  const std::string not_writable = "/sys/kernel";
  answer("tk_chooseDirectory", not_writable);
  tcl("set ::stand_in::calls {}");
  press(widget(output_folder_button));
  ASSERT_EQ(message_boxes().size(), 1u);
  EXPECT_TRUE(message_boxes()[0].starts_with("error|错误|无法写入输出文件夹 /sys/kernel: "))
      << message_boxes()[0];
  EXPECT_EQ(window_->output_folder(), deep);
}

// The file list scrolls; the menus grey what cannot act; the 预览 button sits in the top row.
TEST_F(ConversionTest, ScrollBarAndGreyedMenuEntries) {
  start_window();
  EXPECT_EQ(widget(preview_button).cget("-text"), "预览");
  const tk::Widget& scroll = widget(file_list_scroll);
  EXPECT_EQ(list_box(file_list).cget("-yscrollcommand"), scroll.path() + " set");
  Rows many;
  for (int i = 0; i < 40; ++i) many.push_back(file("f" + std::to_string(i) + ".txt"));
  drop(many);
  EXPECT_EQ(scroll.cget("-command"), list_box(file_list).path() + " yview");
  tcl(scroll.cget("-command") + " moveto 1");
  EXPECT_NE(interp().list_elements(list_box(file_list).call("yview")).at(0), "0.0");

  const tk::Menu& menu = window_->files().menu();
  auto states = [&](const tk::Widget& m, int entries) {
    Rows got;
    for (int i = 0; i < entries; ++i) got.push_back(m.call("entrycget", std::to_string(i), "-state"));
    return got;
  };
  list_box(file_list).call("selection", "clear", "0", "end");
  window_->files().show_menu(10, 10);
  tcl("catch {" + menu.path() + " unpost}");
  EXPECT_EQ(states(menu, 4), Rows({"disabled", "disabled", "normal", "normal"}));
  select_row(list_box(file_list), 0);
  window_->files().show_menu(10, 10);
  tcl("catch {" + menu.path() + " unpost}");
  EXPECT_EQ(states(menu, 4), Rows({"normal", "normal", "normal", "normal"}));
  press(widget(clear_files_button));
  window_->files().show_menu(10, 10);
  tcl("catch {" + menu.path() + " unpost}");
  EXPECT_EQ(states(menu, 4)[2], "disabled");

  window_->show_context_menu(10, 10);
  tcl("catch {" + window_->rule_list_menu().path() + " unpost}");
  EXPECT_EQ(states(window_->rule_list_menu(), 2), Rows({"disabled", "disabled"}));
}

}  // namespace
}  // namespace quillmere::testing
