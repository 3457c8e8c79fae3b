// The Convert run on its own thread: the window answers, the run can be stopped, and the
// controls that would change the lists are off meanwhile.
#include <filesystem>
#include <optional>
#include <regex>
#include <set>

#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

class BackgroundConversionTest : public WindowTest {
 protected:
  void drop(const Rows& paths) {
    std::string text;
    for (const std::string& path : paths) text += "\"" + path + "\" ";
    window_->files().on_drop(text);
  }
  std::string state_of(const tk::Widget& w) { return w.cget("-state"); }
  std::string text_of(const tk::Widget& w) { return w.cget("-text"); }
};

// "转换中... D/T (P%)": D files done of T, P the percent of the bytes of the whole run.
struct ProgressText {
  std::size_t done = 0, total = 0;
  int percent = 0;
};
std::optional<ProgressText> progress_text(const std::string& text) {
  static const std::regex form("转换中\\.\\.\\. ([0-9]+)/([0-9]+) \\(([0-9]+)%\\)");
  std::smatch match;
  if (!std::regex_match(text, match, form)) return std::nullopt;
  return ProgressText{std::stoul(match[1]), std::stoul(match[2]), std::stoi(match[3])};
}

// Stopped after the file in progress: the first files have whole copies, the others none,
// and nothing half-written is left anywhere.
TEST_F(BackgroundConversionTest, StoppingLeavesEveryCopyWholeOrAbsent) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a", "replace": "b"}]})");
  Rows paths;
  const std::string text(256 * 1024, 'a');
  for (int i = 0; i < 120; ++i) {
    paths.push_back(file("f" + std::to_string(i) + ".txt"));
    write_bytes(paths.back(), text);
  }
  start_window();
  drop(paths);
  press(widget(convert_button));
  ASSERT_TRUE(window_->conversion_running());
  EXPECT_EQ(text_of(widget(convert_button)), "停止转换");
  for (const tk::Widget* off :
       {&widget(import_files_button), &widget(clear_files_button), &widget(import_rules_button),
        &widget(add_rule_button), &widget(clear_rules_button)}) {
    EXPECT_EQ(state_of(*off), "disabled") << off->path();
  }
  // The list commands do nothing while the run holds the lists.
  window_->files().clear();
  window_->clear_rules_list();
  window_->files().on_drop("\"" + work_.path().string() + "\"");
  window_->files().menu().call("invoke", "end");  // 导入文件夹…
  EXPECT_TRUE(dialog_calls("tk_chooseDirectory").empty());
  EXPECT_EQ(file_rows().size(), paths.size());
  EXPECT_EQ(rule_rows().size(), 1u);

  ASSERT_TRUE(pump_until([&] { return std::filesystem::exists(file("f1OK.txt")); }));
  record_status_texts();
  press(widget(convert_button));  // now the stop
  // Until the files in progress are done the status says so, and nothing else.
  EXPECT_EQ(status(), "正在停止…");
  ASSERT_TRUE(pump_until([&] { return !window_->conversion_running(); }));
  settle();
  const Rows after_stop = status_texts();
  ASSERT_GE(after_stop.size(), 2u);
  for (std::size_t i = 0; i + 1 < after_stop.size(); ++i)
    EXPECT_EQ(after_stop[i], "正在停止…") << i;

  const std::string shown = status();
  ASSERT_TRUE(shown.starts_with("已停止，完成 ")) << shown;
  const std::size_t done = std::stoul(shown.substr(std::string("已停止，完成 ").size()));
  EXPECT_TRUE(shown.ends_with("/120")) << shown;
  EXPECT_GE(done, 2u);
  EXPECT_LT(done, paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string copy = file("f" + std::to_string(i) + "OK.txt");
    if (i < done) {
      EXPECT_EQ(read_bytes(copy), std::string(256 * 1024, 'b')) << i;
    } else {
      EXPECT_FALSE(std::filesystem::exists(copy)) << i;
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(work_.path())) {
    EXPECT_EQ(entry.path().string().find("quillmere-tmp"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(text_of(widget(convert_button)), "一键开始转换");
  EXPECT_EQ(state_of(widget(import_files_button)), "normal");
  Rows converted;  // each file done has its line, in order
  for (const std::string& line : console_)
    if (line.starts_with("文件已成功转换: ")) converted.push_back(line);
  ASSERT_EQ(converted.size(), done);
  for (std::size_t i = 0; i < done; ++i) EXPECT_EQ(converted[i], "文件已成功转换: " + paths[i]);
  EXPECT_TRUE(message_boxes().empty());
}

// Many files through several converters at once: the percent is that of the bytes of the
// whole run (all files are of one size here), it grows, and it never stands behind the
// files done; the run ends at 100 %.
TEST_F(BackgroundConversionTest, ProgressIsThePercentOfTheWholeRunWithSeveralConverters) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a", "replace": "b"}]})");
  Rows paths;
  for (int i = 0; i < 40; ++i) {
    paths.push_back(file("f" + std::to_string(i) + ".txt"));
    write_bytes(paths.back(), std::string(512 * 1024, 'a'));
  }
  start_window();
  drop(paths);
  record_status_texts();
  press(widget(convert_button));
  ASSERT_TRUE(pump_until([&] { return !window_->conversion_running(); }, std::chrono::seconds(60)));
  settle();
  std::vector<ProgressText> seen;
  for (const std::string& text : status_texts())
    if (const std::optional<ProgressText> p = progress_text(text)) seen.push_back(*p);
  ASSERT_GE(seen.size(), 10u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].total, 40u);
    EXPECT_GE(seen[i].percent, static_cast<int>(seen[i].done * 100 / 40)) << i;
    if (i > 0) {
      EXPECT_GE(seen[i].percent, seen[i - 1].percent) << i;
    }
  }
  EXPECT_EQ(seen.back().done, 40u);
  EXPECT_EQ(seen.back().percent, 100);
  std::set<int> percents;
  for (const ProgressText& p : seen) percents.insert(p.percent);
  EXPECT_GE(percents.size(), 10u) << "the percent moves with the run";
  EXPECT_EQ(status(), "转换完成");
}

// A big file: the event loop goes on (an `after` callback keeps running), and the status
// shows how far the file has got.
TEST_F(BackgroundConversionTest, TheWindowAnswersDuringABigFile) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a", "replace": "b"}]})");
  std::string text;
  for (int i = 0; i < 1 << 21; ++i) text += "line a and more text\n";  // 42 MiB
  write_bytes(file("big.txt"), text);
  text.clear();
  start_window();
  drop({file("big.txt")});
  tcl("set ::ticks 0; proc tick {} { incr ::ticks; after 10 tick }; tick");
  std::set<std::string> statuses;
  press(widget(convert_button));
  int ticks_while_running = 0;
  ASSERT_TRUE(pump_until([&] {
    statuses.insert(status());
    if (window_->conversion_running()) ticks_while_running = std::stoi(tcl("set ::ticks"));
    return !window_->conversion_running();
  }));
  tcl("after cancel tick");
  EXPECT_GE(ticks_while_running, 3);
  bool within_file = false;
  for (const std::string& s : statuses)
    within_file = within_file || (s.starts_with("转换中... 0/1 (") && s.ends_with("%)"));
  EXPECT_TRUE(within_file) << "no progress within the file was shown";
  EXPECT_EQ(status(), "转换完成");
  EXPECT_EQ(std::filesystem::file_size(file("bigOK.txt")), (std::size_t{1} << 21) * 22);
}

// Closing the window during a run asks first; "no" lets the run go on, "yes" stops it after
// the file in progress and then closes.
TEST_F(BackgroundConversionTest, ClosingDuringARunAsksAndThenStops) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a", "replace": "b"}]})");
  Rows paths;
  for (int i = 0; i < 200; ++i) {
    paths.push_back(file("f" + std::to_string(i) + ".txt"));
    write_bytes(paths.back(), std::string(128 * 1024, 'a'));
  }
  start_window();
  drop(paths);
  press(widget(convert_button));
  answer("tk_messageBox", "no");
  interp().eval(interp().eval("wm protocol . WM_DELETE_WINDOW"));
  EXPECT_TRUE(window_->conversion_running());
  EXPECT_EQ(tcl("winfo exists ."), "1");
  const Rows boxes = message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("question|停止转换|")) << boxes[0];

  answer("tk_messageBox", "yes");
  interp().eval(interp().eval("wm protocol . WM_DELETE_WINDOW"));
  ASSERT_TRUE(pump_until([&] { return !window_->conversion_running(); }));
  settle();
  EXPECT_EQ(tcl("expr {[catch {winfo exists .} shown] || !$shown}"), "1");
  std::size_t copies = 0;
  for (const std::string& path : paths) {
    const std::string copy = path.substr(0, path.size() - 4) + "OK.txt";
    if (std::filesystem::exists(copy)) {
      ++copies;
      EXPECT_EQ(read_bytes(copy), std::string(128 * 1024, 'b'));
    }
  }
  EXPECT_LT(copies, paths.size());
}

}  // namespace
}  // namespace quillmere::testing
