// Centring the fixed-size window on the screen.
#include "app/window_geometry.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quillmere
