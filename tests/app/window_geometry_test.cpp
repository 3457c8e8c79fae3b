// Centring the fixed-size window on the screen, and scaling the layout to the display.
#include "app/window/window_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "app/window/widget_table.h"

namespace quillmere {
namespace {

TEST(CentredPosition, CutsTowardZeroOnEveryScreen) {
  struct Case {
    int screen_width, screen_height, x, y;
  };
  const Case cases[] = {
      {1920, 1080, 560, 240}, {1366, 768, 283, 84},
      {801, 601, 0, 0},       {701, 599, -49, 0},  // cut toward zero, not down: -99/2 is -49
      {640, 480, -80, -60},
  };
  for (const Case& c : cases) {
    const WindowPosition at = centred_position(c.screen_width, c.screen_height);
    EXPECT_EQ(at.x, c.x) << c.screen_width << "x" << c.screen_height;
    EXPECT_EQ(at.y, c.y) << c.screen_width << "x" << c.screen_height;
  }
}

TEST(CentredPosition, CentresTheWindowAsScaledForTheDisplay) {
  struct Case {
    int screen_width, screen_height, dpi, x, y;
  };
  const Case cases[] = {
      {1920, 1080, 96, 560, 240},
      {1920, 1080, 120, 460, 165},   // 1000 by 750
      {1920, 1080, 144, 360, 90},    // 1200 by 900
      {1366, 768, 144, 83, -66},     // taller than the screen
      {2560, 1440, 150, 655, 251},   // 1250 by 938 (937.5 rounded up)
  };
  for (const Case& c : cases) {
    const WindowPosition at =
        centred_position(c.screen_width, c.screen_height, window_size(c.dpi));
    EXPECT_EQ(at.x, c.x) << c.screen_width << "x" << c.screen_height << " at " << c.dpi;
    EXPECT_EQ(at.y, c.y) << c.screen_width << "x" << c.screen_height << " at " << c.dpi;
  }
}

TEST(Scaled, RoundsEachCoordinateToTheNearestPixelWithinTheDpiRange) {
  struct Case {
    int coordinate, dpi, expected;
  };
  const Case cases[] = {
      {17, 96, 17},    {0, 144, 0},        {800, 120, 1000}, {600, 144, 900},
      {17, 120, 21},   // 21.25
      {42, 120, 53},   // 52.5: halves go up
      {1, 144, 2},     // 1.5
      {499, 144, 749}, // 748.5
      {-99, 144, -148},  // -148.5: up, toward the larger coordinate, as on the positive side
      {-17, 120, -21},   // -21.25
      {17, 72, 17},      // below 96: the layout keeps its size
      {17, 0, 17},
      {100, 480, 500},   {100, 2000, 500},  // beyond 480: taken as 480
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scaled(c.coordinate, c.dpi), c.expected) << c.coordinate << " at " << c.dpi;
  }
}

// Whether two places share a pixel.
bool overlap(const tk::Placement& a, const tk::Placement& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

std::string describe(const tk::Placement& at) {
  return std::to_string(at.x) + "," + std::to_string(at.y) + " " + std::to_string(at.width) +
         "x" + std::to_string(at.height);
}

// Over every resolution Windows and X offer, for the widget table's own places and for
// neighbours whose edges meet at fractions that round differently: what does not overlap at
// 96 DPI does not overlap scaled, edges that meet still meet, the window still holds every
// widget, and nothing shrinks.
TEST(Scaled, KeepsNeighboursApartAndTouchingAtEveryResolution) {
  std::vector<tk::Placement> places;
  for (const WidgetRow& row : widget_table()) places.push_back(row.place);
  for (int x = 0; x < 8; ++x) places.push_back({x, 3 * x, 1, 1});
  for (int x = 0; x < 8; ++x) places.push_back({x + 1, 3 * x, 1, 5});
  for (int dpi = 96; dpi <= 480; ++dpi) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
    const WindowSize window = window_size(dpi);
    for (std::size_t i = 0; i < places.size(); ++i) {
      const tk::Placement a = scaled(places[i], dpi);
      if (dpi == 96) {
        EXPECT_EQ(describe(a), describe(places[i]));
      }
      EXPECT_GE(a.width, places[i].width) << describe(places[i]);
      EXPECT_GE(a.height, places[i].height) << describe(places[i]);
      if (i < widget_table().size()) {
        EXPECT_LE(a.x + a.width, window.width) << describe(places[i]);
        EXPECT_LE(a.y + a.height, window.height) << describe(places[i]);
      }
      for (std::size_t j = i + 1; j < places.size(); ++j) {
        const tk::Placement b = scaled(places[j], dpi);
        EXPECT_EQ(overlap(a, b), overlap(places[i], places[j]))
            << describe(places[i]) << " and " << describe(places[j]);
        if (places[i].x + places[i].width == places[j].x) {
          EXPECT_EQ(a.x + a.width, b.x) << describe(places[i]) << " and " << describe(places[j]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
