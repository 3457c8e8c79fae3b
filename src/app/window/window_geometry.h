// Size and position of the main window, and the scaling of its layout to the display.
//
// The widget table and the window size are laid out for a display of 96 dots per inch.
// Fonts are sized in points and grow with the display's resolution, so the layout grows
// with them: every length is multiplied by dpi / 96.
#pragma once

#include "tk/widget.h"

namespace quillmere {

inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 600;

// The resolution the widget table and the window size are laid out for.
inline constexpr int kLayoutDpi = 96;
// Resolutions outside this range are taken as its nearest end: below 96 the layout keeps
// its own size (the fonts shrink with the display, so the texts still fit), and a display
// reporting more than 480 (five times 96, the most Windows offers) reports nonsense.
inline constexpr int kMaxDpi = 480;

constexpr int layout_dpi(int display_dpi) {
  return display_dpi < kLayoutDpi ? kLayoutDpi : display_dpi > kMaxDpi ? kMaxDpi : display_dpi;
}

// A coordinate of the 96-DPI layout at `dpi` (as layout_dpi() takes it), rounded to the
// nearest pixel, halves up. The same rounding for every coordinate keeps the order of any
// two of them, so edges that meet or stay apart at 96 DPI meet or stay apart when scaled.
constexpr int scaled(int coordinate, int dpi) {
  const long long product = static_cast<long long>(coordinate) * layout_dpi(dpi) + kLayoutDpi / 2;
  // Floor division, also for coordinates left of or above the origin.
  const long long quotient = product / kLayoutDpi;
  return static_cast<int>(product % kLayoutDpi < 0 ? quotient - 1 : quotient);
}

// A place of the 96-DPI layout at `dpi`: its edges are scaled, and its size is what lies
// between them, so that neighbours neither overlap nor drift apart.
constexpr tk::Placement scaled(const tk::Placement& at, int dpi) {
  const int x = scaled(at.x, dpi);
  const int y = scaled(at.y, dpi);
  return {x, y, scaled(at.x + at.width, dpi) - x, scaled(at.y + at.height, dpi) - y};
}

struct WindowSize {
  int width;
  int height;
};

// The window's size at `dpi`.
constexpr WindowSize window_size(int dpi) {
  return {scaled(kWindowWidth, dpi), scaled(kWindowHeight, dpi)};
}

struct WindowPosition {
  int x;
  int y;
};

// Centred on the screen, each coordinate cut toward zero; on a screen smaller than the
// window the position is negative and the window starts partly off-screen.
constexpr WindowPosition centred_position(int screen_width, int screen_height,
                                          WindowSize window = window_size(kLayoutDpi)) {
  return {(screen_width - window.width) / 2, (screen_height - window.height) / 2};
}

}  // namespace quillmere
