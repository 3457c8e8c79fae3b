// Size and position of the main window.
#pragma once

namespace quillmere {

inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 600;

struct WindowPosition {
  int x;
  int y;
};

// Centred on the screen, each coordinate cut toward zero; on a screen smaller than the
// window the position is negative and the window starts partly off-screen.
constexpr WindowPosition centred_position(int screen_width, int screen_height) {
  return {(screen_width - kWindowWidth) / 2, (screen_height - kWindowHeight) / 2};
}

}  // namespace quillmere
