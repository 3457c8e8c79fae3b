// A dropped or chosen folder walked in the real window: on a thread of its own, with the
// count in the status, a stop, and the question past kFilesBeforeAsking files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "app/file_list/file_list_controller.h"
#include "text/natural_order.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

class FolderScanTest : public WindowTest {
 protected:
  // `count` empty .txt files in folders of a hundred under the work folder's `name`;
  // their paths in the walk's natural order.
  Rows make_many_files(const std::string& name, std::size_t count) {
    std::vector<std::pair<std::string, Rows>> folders;
    for (std::size_t i = 0; i < count; ++i) {
      if (i % 100 == 0) {
        folders.emplace_back("d" + std::to_string(i / 100), Rows());
        std::filesystem::create_directories(work_.path() / name / folders.back().first);
      }
      folders.back().second.push_back("f" + std::to_string(i % 100) + ".txt");
      std::ofstream(work_.path() / name / folders.back().first / folders.back().second.back());
    }
    std::sort(folders.begin(), folders.end(),
              [](const auto& a, const auto& b) { return natural_less(a.first, b.first); });
    Rows paths;
    for (auto& [folder, names] : folders) {
      std::sort(names.begin(), names.end(), natural_less);
      for (const std::string& file_name : names) paths.push_back(file(name + "/" + folder + "/" + file_name));
    }
    return paths;
  }
  // The count of "正在扫描文件夹… N", if the status says that.
  std::optional<std::size_t> scan_count(const std::string& text) {
    static const std::regex counting("正在扫描文件夹… ([0-9]+)");
    std::smatch match;
    if (!std::regex_match(text, match, counting)) return std::nullopt;
    return std::stoul(match[1]);
  }
  bool walked() {
    return pump_until([&] { return !window_->scanning_folder(); }, std::chrono::seconds(120));
  }
  std::string state_of(const tk::Widget& w) { return w.cget("-state"); }
  std::string text_of(const tk::Widget& w) { return w.cget("-text"); }
};

// One tree of kFilesBeforeAsking + 2 files, walked three times: stopped while the status
// counts and the window answers; past the limit answered 否 (nothing is added); answered
// 是 (the walk goes on and every file is added in natural order).
TEST_F(FolderScanTest, AWalkCountsInTheStatusCanBeStoppedAndAsksPastTheLimit) {
  const std::size_t total = kFilesBeforeAsking + 2;
  const Rows many = make_many_files("many", total);
  write_bytes(file("kept.txt"), "x");
  start_window();
  window_->files().on_drop("\"" + file("kept.txt") + "\"");  // files alone: at once
  ASSERT_EQ(file_rows(), Rows({file("kept.txt")}));
  tcl("set ::ticks 0; proc tick {} { incr ::ticks; after 5 tick }; tick");

  window_->files().on_drop("\"" + file("many") + "\"");
  ASSERT_TRUE(window_->scanning_folder());
  EXPECT_EQ(text_of(widget(convert_button)), "停止扫描");
  EXPECT_EQ(state_of(widget(import_files_button)), "disabled");
  EXPECT_EQ(state_of(widget(clear_files_button)), "disabled");
  // The file list's commands wait for the walk.
  window_->files().on_drop("\"" + file("kept.txt") + "\"");
  window_->files().menu().call("invoke", "end");  // 导入文件夹…
  window_->files().clear();
  EXPECT_TRUE(dialog_calls("tk_chooseDirectory").empty());
  ASSERT_TRUE(pump_until([&] {
    const std::optional<std::size_t> count = scan_count(status());
    return count && *count > 0;
  })) << status();
  EXPECT_TRUE(window_->scanning_folder());
  EXPECT_GE(std::stoi(tcl("set ::ticks")), 5) << "the window answers while the folder is walked";
  const std::size_t console_lines = console_.size();
  press(widget(convert_button));  // 停止扫描
  ASSERT_TRUE(walked());
  EXPECT_EQ(status(), "已停止扫描文件夹，未添加文件");
  EXPECT_EQ(file_rows(), Rows({file("kept.txt")}));
  EXPECT_EQ(text_of(widget(convert_button)), "一键开始转换");
  EXPECT_EQ(state_of(widget(import_files_button)), "normal");
  EXPECT_EQ(state_of(widget(clear_files_button)), "normal");
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_EQ(console_.size(), console_lines) << "no run started";

  const std::string question = "question|文件很多|文件夹中支持的文件已超过 100000 个，扫描还没有结束。\n"
                               "要继续扫描，把它们全部加入文件列表吗？\n\n选“否”则不加入任何文件。";
  answer("tk_messageBox", "no");
  window_->files().on_drop("\"" + file("many") + "\"");
  ASSERT_TRUE(walked());
  EXPECT_EQ(dialog_calls("tk_messageBox").size(), 1u);
  EXPECT_EQ(status(), "未添加文件：文件夹中的文件超过 100000 个");
  EXPECT_EQ(file_rows(), Rows({file("kept.txt")}));

  record_status_texts();
  answer("tk_chooseDirectory", file("many"));
  answer("tk_messageBox", "yes");
  window_->files().menu().call("invoke", "end");  // 导入文件夹…
  ASSERT_TRUE(walked());
  const std::vector<DialogCall> boxes = dialog_calls("tk_messageBox");
  ASSERT_EQ(boxes.size(), 2u);
  for (const DialogCall& box : boxes) {
    EXPECT_EQ(box.options.at("-icon") + "|" + box.options.at("-title") + "|" +
                  box.options.at("-message"),
              question);
    EXPECT_EQ(box.options.at("-type"), "yesno");
  }
  Rows expected = {file("kept.txt")};
  expected.insert(expected.end(), many.begin(), many.end());
  EXPECT_EQ(file_rows(), expected);
  EXPECT_EQ(status(), "已添加 " + std::to_string(total) + " 个文件");
  // Counted from 0, past the limit, to the files added.
  const Rows texts = status_texts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts.front(), "正在扫描文件夹… 0");
  EXPECT_EQ(scan_count(texts.end()[-2]), kFilesBeforeAsking + 1);
  EXPECT_EQ(texts.back(), "已添加 " + std::to_string(total) + " 个文件");
  EXPECT_TRUE(background_errors_.empty());
}

}  // namespace
}  // namespace quillmere::testing
