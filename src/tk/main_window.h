// The application's main window ".": title, geometry, theme and icon.
#pragma once

#include <string>

#include "tk/interpreter.h"

namespace quillmere::tk {

struct ScreenSize {
  int width;
  int height;
};

ScreenSize screen_size(Interpreter& interp);
// The display's resolution in dots per inch, to the nearest whole number (X servers keep
// the screen's size in whole millimetres, so a display of 144 reads as 143.86). Fonts
// sized in points grow with it. On Windows Tk reads the system's setting, which a program
// that declares DPI awareness sees as it is.
int screen_dpi(Interpreter& interp);
void set_title(Interpreter& interp, const std::string& title);
// Size and position of the outer window; x and y may be negative.
void set_geometry(Interpreter& interp, int width, int height, int x, int y);
// Whether the user may resize the window in either direction.
void set_resizable(Interpreter& interp, bool width, bool height);
// Selects a ttk theme by name; throws TkError for an unknown one.
void use_theme(Interpreter& interp, const std::string& theme);
// Sets the size in points of the toolkit's default fonts (those of widgets, text boxes and
// menus).
void set_default_font_size(Interpreter& interp, int points);
// Tk's own dialogs and message boxes in Chinese (its zh_cn message catalogue). Where the
// catalogue cannot be loaded they stay as they were.
void use_chinese_messages(Interpreter& interp);
// Makes the Windows icon file the icon of every window of the application. Throws TkError
// when the file cannot be read as an icon.
void set_icon_from_ico(Interpreter& interp, const std::string& ico_path);

}  // namespace quillmere::tk
