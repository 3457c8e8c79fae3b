// Rows wider than their list: the whole text in a tooltip, and sideways scrolling.
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

class RowTooltipTest : public WindowTest {
 protected:
  // The pointer comes to rest a few pixels into row `index` (its text box's top left).
  void point_at_row(const tk::Widget& list, int index, int dx = 4) {
    const Rows box = interp().list_elements(list.call("bbox", std::to_string(index)));
    ASSERT_EQ(box.size(), 4u) << "row " << index << " is not in sight";
    move_to(list, std::max(4, std::stoi(box[0]) + dx), std::stoi(box[1]) + 2);
  }
  void move_to(const tk::Widget& list, int x, int y) {
    interp().call("event", "generate", list.path(), "<Motion>", "-x", std::to_string(x), "-y",
                  std::to_string(y));
    settle();
  }
  // The tooltip's text, or nothing while none is shown.
  std::optional<std::string> tooltip() {
    if (tcl("winfo exists .quillmere_tooltip") != "1") return std::nullopt;
    return tcl(".quillmere_tooltip.text cget -text");
  }
  double first_visible_fraction(const tk::Widget& list) {
    return std::stod(interp().list_elements(list.call("xview")).at(0));
  }
};

TEST_F(RowTooltipTest, OnlyARowWiderThanTheListShowsItsWholeText) {
  start_window();
  const std::string long_path =
      "/" + std::string(60, 'x') + "/很长的文件夹名称/" + std::string(60, 'y') + ".txt";
  window_->files().on_drop("\"" + long_path + "\" \"/a.txt\"");
  const tk::ListBox& files = list_box(file_list);

  point_at_row(files, 0);
  EXPECT_EQ(tooltip(), long_path);
  point_at_row(files, 1);
  EXPECT_EQ(tooltip(), std::nullopt) << "a row that fits shows nothing";
  move_to(files, 20, 120);  // below the last row
  EXPECT_EQ(tooltip(), std::nullopt);

  // Whatever the pointer does next but rest on the row takes the tooltip away.
  const Rows hiding[] = {
      {"<Leave>"}, {"<ButtonPress-1>", "-x", "5", "-y", "5"}, {"<MouseWheel>", "-delta", "-120"}};
  for (const Rows& event : hiding) {
    point_at_row(files, 0);
    ASSERT_EQ(tooltip(), long_path);
    Rows words = {"event", "generate", files.path()};
    words.insert(words.end(), event.begin(), event.end());
    interp().call_words(words);
    settle();
    EXPECT_EQ(tooltip(), std::nullopt) << event[0];
  }
}

TEST_F(RowTooltipTest, ARuleRowShowsTheWholeRuleWithItsLineBreaksAndVeryLongTextsAreCut) {
  write_bytes(file("txtmd.json"),
              R"({"rules": [{"find": "第一行\n第二行", "replace": "替换", "comment": "说明",)"
              R"( "match_case": false, "enabled": false},)"
              R"( {"find": "\\d", "replace": "", "delete": true, "mode": "pattern"},)"
              R"( {"find": ")" +
                  std::string(3000, 'h') + R"(", "replace": "x"}]})");
  start_window();
  const tk::TreeView& rules = tree_view(rule_list);
  settle();
  const auto point_at = [&](std::size_t row) {
    const Rows box = interp().list_elements(rules.call("bbox", tk::TreeView::item_of(row)));
    ASSERT_EQ(box.size(), 4u) << "row " << row << " is not in sight";
    move_to(rules, std::stoi(box[0]) + 60, std::stoi(box[1]) + 2);
  };
  point_at(0);
  EXPECT_EQ(tooltip(),
            "查找：第一行\n第二行\n替换：替换\n方式：跟随窗口，不区分大小写\n已停用\n备注：说明");
  point_at(1);
  EXPECT_EQ(tooltip(), "查找：\\d\n替换：（删除匹配的文字）\n方式：正达式，区分大小写");
  point_at(2);
  EXPECT_EQ(tooltip(), "查找：" + std::string(2000 - 3, 'h') + "…");
  interp().call("event", "generate", rules.path(), "<Leave>");
  settle();
  EXPECT_EQ(tooltip(), std::nullopt);
}

TEST_F(RowTooltipTest, ShiftAndTheWheelScrollTheFileListSideways) {
  start_window();
  window_->files().on_drop("\"/" + std::string(300, 'w') + ".txt\" \"/short.txt\"");
  for (const tk::ListBox* list : {&list_box(file_list)}) {
    SCOPED_TRACE(list->path());
    ASSERT_EQ(first_visible_fraction(*list), 0.0);
    // Windows: a wheel notch with Shift held.
    interp().call("event", "generate", list->path(), "<Shift-MouseWheel>", "-delta", "-120");
    settle();
    const double after_wheel = first_visible_fraction(*list);
    EXPECT_GT(after_wheel, 0.0);
    // X11: the wheel's buttons 5 (away) and 4 (back) with Shift held.
    interp().call("event", "generate", list->path(), "<Button-5>", "-state", "1");
    settle();
    EXPECT_GT(first_visible_fraction(*list), after_wheel);
    for (int i = 0; i < 10; ++i) {
      interp().call("event", "generate", list->path(), "<Button-4>", "-state", "1");
    }
    settle();
    EXPECT_EQ(first_visible_fraction(*list), 0.0);
  }
  // Scrolled sideways, a short row that is partly out of sight shows its text too.
  interp().call("event", "generate", list_box(file_list).path(), "<Shift-MouseWheel>", "-delta",
                "-120");
  settle();
  point_at_row(list_box(file_list), 1, 0);
  EXPECT_EQ(tooltip(), "/short.txt");
}

// The narrow status label shows a status too long for it whole in a tooltip, and a short
// one not at all.
TEST_F(RowTooltipTest, AStatusTooLongForItsLabelIsShownWhole) {
  start_window();
  const tk::Label& status = label(status_label);
  const std::string long_status = "规则保存成功（导入的文件已改写为标准格式，原文件已备份到 /tmp/规则.json.bak）";
  status.set_text(long_status);
  interp().call("event", "generate", status.path(), "<Enter>");
  settle();
  EXPECT_EQ(tooltip(), long_status);
  interp().call("event", "generate", status.path(), "<Leave>");
  settle();
  EXPECT_EQ(tooltip(), std::nullopt);
  status.set_text("转换完成");
  interp().call("event", "generate", status.path(), "<Enter>");
  settle();
  EXPECT_EQ(tooltip(), std::nullopt);
}

}  // namespace
}  // namespace quillmere::testing
