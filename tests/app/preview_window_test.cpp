// The preview window "预览替换": what a run would do with each listed file, the changed
// lines of the chosen one, and a preview that writes nothing and never holds the window.
#include <filesystem>
#include <map>

#include "app/preview/preview_window.h"
#include "engine/decoding.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;
using Table = std::vector<Rows>;

// Every file under a folder with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    files[name] = entry.is_regular_file() ? read_bytes(entry.path().string()) : "(folder)";
  }
  return files;
}

class PreviewTest : public WindowTest {
 protected:
  void drop(const Rows& paths) {
    std::string text;
    for (const std::string& path : paths) text += "\"" + path + "\" ";
    window_->files().on_drop(text);
    // A folder among them is walked in the background first.
    EXPECT_TRUE(pump_until([&] { return !window_->scanning_folder(); }));
  }
  // F5 as the user presses it, with the focus in the main window.
  void press_f5(const std::string& window = ".") {
    tcl("focus -force " + window);
    interp().call("event", "generate", window, "<Key-F5>", "-when", "tail");
    settle();
  }
  const PreviewWindow& preview() {
    const PreviewWindow* open = window_->preview();
    if (open == nullptr) throw std::runtime_error("no preview window");
    return *open;
  }
  bool filled() {
    return pump_until([&] { return window_->preview() && !preview().filling(); });
  }

  // The table's rows: whole path, encoding, replacements, outcome.
  Table table() {
    Table rows;
    const tk::Widget& table = preview().table();
    for (const std::string& item : interp().list_elements(table.call("children", ""))) {
      const Rows values = interp().list_elements(table.call("item", item, "-values"));
      rows.push_back({values.at(5), values.at(2), values.at(3), values.at(4)});
    }
    return rows;
  }
  Table rule_counts() {
    Table rows;
    const tk::Widget& rules = preview().rule_table();
    for (const std::string& item : interp().list_elements(rules.call("children", ""))) {
      rows.push_back(interp().list_elements(rules.call("item", item, "-values")));
    }
    return rows;
  }
  void choose(std::size_t index) {
    preview().table().call("selection", "set", PreviewWindow::row_id(index));
    settle();
  }
  std::string detail() { return preview().detail().call("get", "1.0", "end-1c"); }
  // The texts of the ranges a tag of the detail area covers.
  Rows tagged(const std::string& tag) {
    const tk::Widget& text = preview().detail();
    const Rows bounds = interp().list_elements(text.call("tag", "ranges", tag));
    Rows texts;
    for (std::size_t i = 0; i + 1 < bounds.size(); i += 2) {
      texts.push_back(text.call("get", bounds[i], bounds[i + 1]));
    }
    return texts;
  }
  // A file of `megabytes` MiB and a rule set that numbers a match at nearly every one of
  // its characters, which keeps a preview of it busy for seconds.
  void make_slow_file(const std::string& name, std::size_t megabytes) {
    write_bytes(file("txtmd.json"),
                R"({"rules": [{"find": "[甲乙丙丁天地玄黄]", "replace": "{counter}"}]})");
    std::string text;
    text.reserve(megabytes << 20);
    while (text.size() < (megabytes << 20)) text += "甲乙丙丁，天地玄黄。\n";
    write_bytes(file(name), text);
  }
  std::string preview_status() { return preview().status_label().cget("-text"); }
  std::map<std::string, std::string> both_folders() {
    std::map<std::string, std::string> files;
    for (auto& [name, bytes] : snapshot(work_.path())) files["work/" + name] = bytes;
    for (auto& [name, bytes] : snapshot(home_.path())) files["home/" + name] = bytes;
    return files;
  }
};

// One row per file with its encoding, replacements and outcome; nothing is written, not
// even the rules. F5 in the open preview previews again with the mode as it stands.
TEST_F(PreviewTest, TableShowsWhatARunWouldDoWithEachFile) {
  write_bytes(file("txtmd.json"),
              R"({"rules": [{"find": "甲", "replace": "乙"}, {"find": "丙", "replace": "丁"},)"
              // a literal text, and a pattern that does not compile
              R"( {"find": "(", "replace": "括号"}]})");
  write_bytes(file("utf8.txt"), "甲甲\n丙\n");
  write_bytes(file("bom.txt"), "\xEF\xBB\xBF甲\n");
  write_bytes(file("gbk.txt"), "\xBC\xD7\xB1\xFB\n");                      // 甲丙 in GBK
  write_bytes(file("utf16.txt"), std::string("\xFF\xFE\x19\x4E\n\0", 6));  // 丙 in UTF-16LE
  write_bytes(file("same.txt"), "无关\n");
  write_bytes(file("bad.bin"), "\xFF");
  std::filesystem::create_directory(file("folder"));
  start_window();
  drop({file("utf8.txt"), file("bom.txt"), file("gbk.txt"), file("utf16.txt"), file("same.txt"),
        file("gone.txt"), file("bad.bin"), file("folder")});
  const auto before = both_folders();

  press_f5();
  ASSERT_TRUE(filled());
  EXPECT_EQ(interp().call("wm", "title", preview().window().path()), "预览替换");
  const std::string folder_failure =
      "出错：无法读取 " + file("folder") + ": 这是一个文件夹，不是文件";
  EXPECT_EQ(table(), Table({{file("utf8.txt"), "UTF-8", "3", "将转换"},
                            {file("bom.txt"), "UTF-8 (BOM)", "1", "将转换"},
                            {file("gbk.txt"), "GBK", "2", "将转换"},
                            {file("utf16.txt"), "UTF-16LE", "1", "将转换"},
                            {file("same.txt"), "UTF-8", "0", "无变化"},
                            {file("gone.txt"), "", "", "文件不存在"},
                            {file("bad.bin"), "", "", "无法读取"},
                            {file("folder"), "", "", folder_failure}}));
  EXPECT_EQ(preview_status(), "共 8 个文件：将转换 4 个，无变化 1 个，失败 3 个；共 7 处替换");
  choose(0);
  EXPECT_EQ(rule_counts(), Table({{"甲 -> 乙", "2"}, {"丙 -> 丁", "1"}, {"( -> 括号", "0"}}));
  EXPECT_EQ(preview().path_label().cget("-text"), "文件：" + file("utf8.txt"));
  choose(5);
  EXPECT_EQ(detail(), "文件不存在");
  EXPECT_TRUE(rule_counts().empty());
  EXPECT_EQ(both_folders(), before);

  press(check_button(pattern_check));  // the mode is saved with the window's settings
  const auto with_pattern_mode = both_folders();
  press_f5(preview().window().path());
  ASSERT_TRUE(filled());
  const Table rows = table();
  ASSERT_EQ(rows.size(), 8u);
  for (std::size_t i : {0u, 1u, 2u, 3u, 4u}) {
    EXPECT_TRUE(rows[i][3].starts_with("出错：规则 3「(」的正则表达式无效（位置 1）")) << rows[i][3];
  }
  EXPECT_EQ(rows[5][3], "文件不存在");
  EXPECT_EQ(rows[6][3], "无法读取");
  EXPECT_EQ(preview_status(), "共 8 个文件：将转换 0 个，无变化 0 个，失败 8 个；共 0 处替换");
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_EQ(both_folders(), with_pattern_mode);
}

// The 预览 button opens the preview; "写出选中的文件" converts exactly the checked files
// with the rules the preview used (the rule list changed since is saved, not used), reads
// them again, keeps the clash rule, reports, and closes the preview.
TEST_F(PreviewTest, WritingTheCheckedFilesConvertsOnlyThem) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "甲", "replace": "乙"}]})");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) write_bytes(file(name), "甲\n");
  std::filesystem::create_directory(file("sub"));
  write_bytes(file("sub/a.txt"), "甲甲\n");
  std::filesystem::create_directory(file("out"));
  start_window();
  answer("tk_chooseDirectory", file("out"));
  press(widget(output_folder_button));
  drop({file("a.txt"), file("b.txt"), file("c.txt"), file("sub/a.txt")});
  press(widget(preview_button));
  // Writing waits for the table, also when it fills again.
  EXPECT_EQ(preview().write_button().cget("-state"), "disabled");
  ASSERT_TRUE(filled());
  EXPECT_EQ(preview().write_button().cget("-state"), "normal");
  press(widget(preview_button));
  EXPECT_EQ(preview().write_button().cget("-state"), "disabled");
  ASSERT_TRUE(filled());
  EXPECT_EQ(preview().checked_paths().size(), 4u);
  EXPECT_EQ(preview().write_button().cget("-text"), "写出选中的文件");
  // The column's heading turns all off (nothing to write), then all on again.
  tcl(preview().table().call("heading", "write", "-command"));
  EXPECT_TRUE(preview().checked_paths().empty());
  EXPECT_EQ(preview().write_button().cget("-state"), "disabled");
  tcl(preview().table().call("heading", "write", "-command"));
  EXPECT_EQ(preview().write_button().cget("-state"), "normal");
  tcl("::quillmere::command::preview_toggle " + PreviewWindow::row_id(1));  // b.txt off
  EXPECT_EQ(preview().table().call("set", PreviewWindow::row_id(1), "write"), "☐");
  // Changed after the preview: the rule list is saved as Convert saves it, the preview's
  // rules are the ones written with, and the files are read again.
  set_box(text_box(find_box), "乙");
  set_box(text_box(replace_box), "丙");
  press(widget(add_rule_button));
  write_bytes(file("c.txt"), "甲甲甲\n");
  press(preview().write_button());
  ASSERT_TRUE(pump_until([&] { return !window_->conversion_running(); }));
  settle();
  EXPECT_EQ(read_bytes(file("out/aOK.txt")), "乙\r\n");
  EXPECT_FALSE(std::filesystem::exists(file("out/bOK.txt")));
  EXPECT_EQ(read_bytes(file("out/cOK.txt")), "乙乙乙\r\n");
  // sub/a.txt would write out/aOK.txt again: the clash rule refuses it.
  EXPECT_TRUE(report_sections().starts_with("输出文件已由本次转换的另一个源文件生成，不会覆盖"))
      << report_sections();
  EXPECT_NE(read_bytes(file("txtmd.json")).find("丙"), std::string::npos);
  EXPECT_FALSE(preview().is_open());
  EXPECT_EQ(status(), "转换完成，失败 1 个");
}

// The chosen file's changed lines with their numbers, the removed and the inserted text
// tagged; a pattern that runs across lines shows those lines removed.
TEST_F(PreviewTest, ChosenFileShowsItsChangedLinesMarked) {
  write_bytes(
      file("txtmd.json"),
      R"({"rules": [{"find": "甲", "replace": "乙"}, {"find": "第.*?章", "replace": "【章】"}]})");
  write_bytes(file("lines.txt"), "一行\n二行\n三行甲\n四行\n");
  write_bytes(file("novel.txt"), "第一章 开端\n他第一次出门。\n天色已晚。\n第二章 归来\n正文。\n");
  start_window();
  press(check_button(pattern_check));
  drop({file("lines.txt"), file("novel.txt")});
  window_->files().menu().call("invoke", "预览替换");
  ASSERT_TRUE(filled());

  choose(0);
  EXPECT_EQ(detail(), "- 3 │ 三行甲\n+ 3 │ 三行乙\n");
  EXPECT_EQ(tagged("removed"), Rows({"甲"}));
  EXPECT_EQ(tagged("inserted"), Rows({"乙"}));
  EXPECT_EQ(tagged("line_number"), Rows({"- 3 │ ", "+ 3 │ "}));

  choose(1);
  EXPECT_EQ(rule_counts(), Table({{"甲 -> 乙", "0"}, {"第.*?章 -> 【章】", "2"}}));
  EXPECT_EQ(detail(),
            "- 1 │ 第一章 开端↵\n"
            "- 2 │ 他第一次出门。↵\n"
            "- 3 │ 天色已晚。↵\n"
            "- 4 │ 第二章 归来\n"
            "+ 1 │ 【章】 开端↵\n"
            "+ 2 │ 他【章】 归来\n");
  EXPECT_EQ(tagged("removed"), Rows({"第一章 开端↵", "他第一次出门。↵", "天色已晚。↵", "第二章"}));
  EXPECT_EQ(tagged("inserted"), Rows({"【章】 开端↵", "他【章】"}));
}

// A file read as GBK that is more likely EUC-KR: its encoding says so, its row is in the
// warning colour, and since no rule changes it, its first lines show the mojibake.
TEST_F(PreviewTest, DoubtedEncodingIsShownAndAnUnchangedFileShowsItsFirstLines) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "甲", "replace": "乙"}]})");
  const std::string korean = read_bytes(std::string(QUILLMERE_DOUBT_FIXTURES) + "/ko.euc_kr");
  write_bytes(file("ko.txt"), korean);
  write_bytes(file("same.txt"), "第一行\n第二行\n");
  start_window();
  drop({file("ko.txt"), file("same.txt")});
  press_f5();
  ASSERT_TRUE(filled());
  EXPECT_EQ(table(), Table({{file("ko.txt"), "GBK（疑似 EUC-KR）", "0", "无变化"},
                            {file("same.txt"), "UTF-8", "0", "无变化"}}));
  const tk::Widget& rows = preview().table();
  EXPECT_EQ(rows.call("item", PreviewWindow::row_id(0), "-tags"), "doubted");
  EXPECT_EQ(rows.call("item", PreviewWindow::row_id(1), "-tags"), "");
  EXPECT_EQ(rows.call("tag", "configure", "doubted", "-foreground"), "#e65100");
  // The column is as wide as the longest encoding text needs.
  std::string font = interp().call("ttk::style", "lookup", "Treeview", "-font");
  if (font.empty()) font = "TkDefaultFont";
  const int needed = std::stoi(interp().call("font", "measure", font, "GBK（疑似 EUC-KR）"));
  EXPECT_GE(std::stoi(rows.call("column", "encoding", "-width")), needed);

  choose(1);
  EXPECT_EQ(detail(), "规则不会改动此文件的文字\n\n文件开头：\n第一行\n第二行\n");
  EXPECT_EQ(tagged("note"), Rows({"规则不会改动此文件的文字\n\n文件开头：\n"}));
  choose(0);
  const std::string first_line = decode_gbk(korean.substr(0, korean.find('\n'))).value();
  EXPECT_TRUE(detail().starts_with("规则不会改动此文件的文字\n\n文件开头：\n" + first_line + "\n"))
      << detail();
}

// As the Convert button does: copies go beside their sources or into a chosen folder.
TEST_F(PreviewTest, WithoutAPlaceForTheCopiesThereIsNoPreview) {
  write_bytes(file("in.txt"), "甲\n");
  start_window();
  drop({file("in.txt")});
  press(check_button(beside_sources_check));  // off, and no folder chosen
  press_f5();
  EXPECT_EQ(window_->preview(), nullptr);
  EXPECT_EQ(message_boxes(),
            Rows({"error|错误|请先用“输出文件路径”选择输出文件夹，或勾选“输出到源文件所在”"}));
}

// A path too long for its column shows its end, with the file's name; the whole path is
// above the changed lines once the row is chosen.
TEST_F(PreviewTest, LongPathsShowTheirEnd) {
  std::string folder = work_.path().string();
  for (int i = 0; i < 6; ++i) folder += "/一个名字很长很长的文件夹";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/深处的文件.txt";
  write_bytes(path, "甲\n");
  start_window();
  drop({path});
  press_f5();
  ASSERT_TRUE(filled());
  const tk::Widget& table = preview().table();
  const std::string shown =
      interp().list_elements(table.call("item", PreviewWindow::row_id(0), "-values")).at(1);
  EXPECT_TRUE(shown.starts_with("…")) << shown;
  EXPECT_TRUE(shown.ends_with("/一个名字很长很长的文件夹/深处的文件.txt")) << shown;
  EXPECT_LE(std::stoi(interp().call("font", "measure", "TkDefaultFont", shown)),
            std::stoi(table.call("column", "file", "-width")));
  choose(0);
  EXPECT_EQ(preview().path_label().cget("-text"), "文件：" + path);
}

// A count shows whole, its digits grouped: its column grows to fit it, in the table and in
// the rule panel, also in a font larger than the columns were laid out for.
TEST_F(PreviewTest, CountsShowWholeWithTheirDigitsGrouped) {
  write_bytes(file("txtmd.json"),
              R"({"rules": [{"find": "a", "replace": "b"}, {"find": "c", "replace": "d"}]})");
  write_bytes(file("many.txt"), std::string(1234567, 'a') + "c\n");
  write_bytes(file("few.txt"), "ac\n");
  start_window();
  tcl("font create preview_test_font -family Helvetica -size 20");
  tcl("ttk::style configure Treeview -font preview_test_font");
  drop({file("few.txt"), file("many.txt")});
  press_f5();
  ASSERT_TRUE(filled());
  EXPECT_EQ(table(), Table({{file("few.txt"), "UTF-8", "2", "将转换"},
                            {file("many.txt"), "UTF-8", "1,234,568", "将转换"}}));
  EXPECT_EQ(preview_status(), "共 2 个文件：将转换 2 个，无变化 0 个，失败 0 个；共 1,234,570 处替换");
  choose(1);
  EXPECT_EQ(rule_counts(), Table({{"a -> b", "1,234,567"}, {"c -> d", "1"}}));
  settle();
  auto width_of = [&](const tk::Widget& table, const std::string& column) {
    return std::stoi(table.call("column", column, "-width"));
  };
  auto text_width = [&](const std::string& text) {
    return std::stoi(interp().call("font", "measure", "preview_test_font", text));
  };
  // The wider column takes its room from the one that stretches: the columns still fit
  // their table, whether the table was already shown when the counts came or not.
  auto columns_fit = [&](const tk::Widget& table, std::initializer_list<const char*> columns) {
    int sum = 0;
    for (const char* column : columns) sum += width_of(table, column);
    const int room = std::stoi(tcl("winfo width " + table.path()));
    EXPECT_LE(sum, room) << table.path();
  };
  auto check_widths = [&](const std::string& table_count, const std::string& rule_count) {
    EXPECT_GT(width_of(preview().table(), "replacements"), text_width(table_count));
    EXPECT_GT(width_of(preview().rule_table(), "count"), text_width(rule_count));
    columns_fit(preview().table(), {"write", "file", "encoding", "replacements", "outcome"});
    columns_fit(preview().rule_table(), {"rule", "count"});
  };
  check_widths("1,234,568", "1,234,567");
  // Once more in a larger font, the table shown all the while.
  tcl("font configure preview_test_font -size 30");
  press_f5(preview().window().path());
  ASSERT_TRUE(filled());
  choose(1);
  settle();
  check_widths("1,234,568", "1,234,567");
}

// F5 while the table fills: the preview in progress stops and its rows never show; the
// new one fills the table with the files as they are listed now.
TEST_F(PreviewTest, PreviewingAgainMidFillStartsAnew) {
  make_slow_file("big.txt", 20);
  write_bytes(file("small.txt"), "甲\n");
  start_window();
  press(check_button(pattern_check));
  drop({file("big.txt"), file("small.txt")});
  press_f5();
  ASSERT_TRUE(pump_until([&] { return preview_status().ends_with("%)"); })) << preview_status();
  list_box(file_list).remove(0);
  press_f5(preview().window().path());
  ASSERT_TRUE(filled());
  EXPECT_EQ(table(), Table({{file("small.txt"), "UTF-8", "1", "将转换"}}));
  EXPECT_EQ(preview_status(), "共 1 个文件：将转换 1 个，无变化 0 个，失败 0 个；共 1 处替换");
}

// A large file: the main window answers while it fills, closing the preview takes it
// away at once and stops the work, and nothing is written.
TEST_F(PreviewTest, ClosingMidFillStopsAtOnceAndWritesNothing) {
  make_slow_file("big.txt", 50);
  write_bytes(file("small.txt"), "甲\n");
  start_window();
  press(check_button(pattern_check));
  drop({file("big.txt"), file("small.txt")});
  const auto before = both_folders();
  tcl("set ::ticks 0; proc tick {} { incr ::ticks; after 5 tick }; tick");

  window_->open_preview();
  ASSERT_TRUE(pump_until([&] { return std::stoi(tcl("set ::ticks")) >= 10; }));
  EXPECT_TRUE(preview().filling());
  // Within the large file: how far it has got.
  ASSERT_TRUE(pump_until([&] { return preview_status().ends_with("%)"); })) << preview_status();
  EXPECT_TRUE(preview_status().starts_with("预览中... 0/2 (")) << preview_status();

  press(preview().close_button());
  EXPECT_EQ(tcl("winfo exists .preview"), "0");
  EXPECT_FALSE(preview().is_open());
  const int ticks = std::stoi(tcl("set ::ticks"));
  EXPECT_TRUE(pump_until([&] { return std::stoi(tcl("set ::ticks")) >= ticks + 5; }));
  // The whole file would take far longer than this even on a fast machine; the bound
  // leaves room for a machine busy with other work.
  EXPECT_TRUE(pump_until([&] { return !preview().filling(); }, std::chrono::seconds(10)));
  tcl("after cancel tick");
  EXPECT_EQ(both_folders(), before);
  EXPECT_TRUE(background_errors_.empty()) << background_errors_.at(0);
}

}  // namespace
}  // namespace quillmere::testing

namespace quillmere::testing {
namespace {

// The table's pop-up menu reads one file again in another encoding: the read order took
// Big5 bytes for GBK; read as Big5 the row shows the label, the rule's count and the totals
// of what it reads now. While the table fills the menu's entry is off.
TEST_F(PreviewTest, TheRowMenuReadsOneFileAgainInAnotherEncoding) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "甲", "replace": "乙"}]})");
  write_bytes(file("big5.txt"), "\xA5\xD2\xA5\xD2\r\n");  // 甲甲 in Big5
  write_bytes(file("utf8.txt"), "甲\n");
  start_window();
  drop({file("big5.txt"), file("utf8.txt")});
  press_f5();
  ASSERT_TRUE(filled());
  EXPECT_EQ(table(), Table({{file("big5.txt"), "GBK", "0", "无变化"},
                            {file("utf8.txt"), "UTF-8", "1", "将转换"}}));

  const tk::Widget& rows = preview().table();
  const Rows box = interp().list_elements(rows.call("bbox", PreviewWindow::row_id(0)));
  interp().call("event", "generate", rows.path(), "<Button-3>", "-x",
                std::to_string(std::stoi(box.at(0)) + 4), "-y",
                std::to_string(std::stoi(box.at(1)) + 4));
  settle();
  const tk::Menu& menu = preview().row_menu();
  EXPECT_EQ(menu.call("entrycget", "0", "-label"), "按其他编码读取");
  EXPECT_EQ(menu.call("entrycget", "0", "-state"), "normal");
  const std::string encodings = menu.call("entrycget", "0", "-menu");
  EXPECT_EQ(interp().call(encodings, "entrycget", "4", "-label"), "Big5");
  menu.call("unpost");
  settle();
  interp().call(encodings, "invoke", "4");
  ASSERT_TRUE(filled());
  EXPECT_EQ(table(), Table({{file("big5.txt"), "Big5", "2", "将转换"},
                            {file("utf8.txt"), "UTF-8", "1", "将转换"}}));
  EXPECT_EQ(preview_status(), "共 2 个文件：将转换 2 个，无变化 0 个，失败 0 个；共 3 处替换");

  // As UTF-8 the bytes do not fit.
  const_cast<PreviewWindow&>(preview()).reread(0, ReadChoice::utf8);
  ASSERT_TRUE(filled());
  EXPECT_EQ(table()[0], Rows({file("big5.txt"), "", "", "无法读取"}));
  EXPECT_FALSE(std::filesystem::exists(file("big5OK.txt")));
}

}  // namespace
}  // namespace quillmere::testing
