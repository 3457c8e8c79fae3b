// The window on displays of 96, 120 and 144 DPI, each an X server of its own: the layout
// grows with the display, every text fits its widget, no two widgets overlap and the
// window holds them all.
#include <string>
#include <vector>

#include "app/window/layout_measures.h"
#include "app/window/widget_table.h"
#include "app/window/window_geometry.h"
#include "child_process.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

std::string describe(const tk::Placement& at) {
  return std::to_string(at.x) + "," + std::to_string(at.y) + " " + std::to_string(at.width) +
         "x" + std::to_string(at.height);
}

bool overlap(const tk::Placement& a, const tk::Placement& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

// Everything the layout owes at one resolution, over the measures as they stand.
void expect_layout_holds(const LayoutMeasures& measures, const std::string& when) {
  SCOPED_TRACE(when);
  for (std::size_t i = 0; i < measures.widgets.size(); ++i) {
    const WidgetExtent& w = measures.widgets[i];
    const std::string text(widget_table()[i].text);
    EXPECT_LE(w.text_width, w.box.width) << w.id << " \"" << text << "\" is cut";
    EXPECT_LE(w.text_height, w.box.height) << w.id << " \"" << text << "\" is cut";
    EXPECT_TRUE(w.box.x >= 0 && w.box.y >= 0 && w.box.x + w.box.width <= measures.window_width &&
                w.box.y + w.box.height <= measures.window_height)
        << w.id << " at " << describe(w.box) << " leaves the window";
    for (std::size_t j = i + 1; j < measures.widgets.size(); ++j) {
      const WidgetExtent& other = measures.widgets[j];
      EXPECT_FALSE(overlap(w.box, other.box)) << w.id << " at " << describe(w.box) << " and "
                                              << other.id << " at " << describe(other.box);
    }
  }
}

class DpiLayoutTest : public WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  ScopedDisplay display_{PrivateDisplay::at_dpi(GetParam()).name()};
};

TEST_P(DpiLayoutTest, TextsFitTheirWidgetsAndWidgetsDoNotOverlap) {
  const int dpi = GetParam();
  start_window();
  const LayoutMeasures measures = measure_layout(interp());
  EXPECT_EQ(measures.dpi, dpi);
  // 800 by 600 and the table's places at 96 DPI, in proportion at the others.
  const std::pair<int, int> window_sizes[] = {{800, 600}, {1000, 750}, {1200, 900}};
  const auto [width, height] = window_sizes[(dpi - 96) / 24];
  EXPECT_EQ(measures.window_width, width);
  EXPECT_EQ(measures.window_height, height);
  ASSERT_EQ(measures.widgets.size(), widget_table().size());
  for (std::size_t i = 0; i < measures.widgets.size(); ++i) {
    const WidgetRow& row = widget_table()[i];
    EXPECT_EQ(measures.widgets[i].id, row.id);
    EXPECT_EQ(describe(measures.widgets[i].box), describe(scaled(row.place, dpi))) << row.id;
  }
  // The fonts are sized in points, which Tk turns into pixels at the display's resolution:
  // the texts grow with the display as the layout does.
  EXPECT_GT(std::stoi(tcl("font actual TkDefaultFont -size")), 0);
  EXPECT_NEAR(std::stod(tcl("tk scaling")) * 72, dpi, 1.0);
  expect_layout_holds(measures, "at start");

  // The status label's longest texts that are not paths, and the rule table's caption
  // with a count of six digits.
  for (const char* status : {"规则已添加并保存到文件", "转换完成，失败 12 个"}) {
    label(status_label).set_text(status);
    expect_layout_holds(measure_layout(interp()), status);
  }
  label(rule_list_caption).set_text("转换规则明细（100000 条）");
  expect_layout_holds(measure_layout(interp()), "caption");
}

INSTANTIATE_TEST_SUITE_P(Displays, DpiLayoutTest, ::testing::Values(96, 120, 144),
                         [](const ::testing::TestParamInfo<int>& display) {
                           return std::to_string(display.param) + "dpi";
                         });

}  // namespace
}  // namespace quillmere::testing
