// The application's main window ".".
#include "tk/main_window.h"

#include <string>
#include <vector>

#include "tk/tk_error.h"

namespace quillmere::tk {

ScreenSize screen_size(Interpreter& interp) {
  return {std::stoi(interp.call("winfo", "screenwidth", ".")),
          std::stoi(interp.call("winfo", "screenheight", "."))};
}

int screen_dpi(Interpreter& interp) {
  return std::stoi(interp.eval("expr {round([winfo fpixels . 1i])}"));
}

void set_title(Interpreter& interp, const std::string& title) {
  interp.call("wm", "title", ".", title);
}

void set_geometry(Interpreter& interp, int width, int height, int x, int y) {
  // "+-12" is how Tk writes a position left of (or above) the screen's edge.
  interp.call("wm", "geometry", ".",
              std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                  std::to_string(y));
}

void set_resizable(Interpreter& interp, bool width, bool height) {
  interp.call("wm", "resizable", ".", width ? "1" : "0", height ? "1" : "0");
}

void use_theme(Interpreter& interp, const std::string& theme) {
  interp.call("ttk::style", "theme", "use", theme);
}

void set_default_font_size(Interpreter& interp, int points) {
  for (const char* font : {"TkDefaultFont", "TkTextFont", "TkMenuFont"}) {
    interp.call("font", "configure", font, "-size", std::to_string(points));
  }
}

void use_chinese_messages(Interpreter& interp) {
  // Tk loaded its catalogue for the locale of the environment at start; it is loaded
  // again for zh_cn. That catalogue words a question's Yes and No as 确定 and 取消, while
  // our questions name their answers 是 and 否 (as the Windows message box does).
  interp.eval(
      "catch {\n"
      "  package require msgcat\n"
      "  ::msgcat::mclocale zh_cn\n"
      "  namespace eval ::tk {\n"
      "    ::msgcat::mcload [file join $::tk_library msgs]\n"
      "    ::msgcat::mcset zh_cn &Yes &是\n"
      "    ::msgcat::mcset zh_cn &No &否\n"
      "  }\n"
      "}");
}

void set_icon_from_ico(Interpreter& interp, const std::string& ico_path) {
  if (interp.eval("tk windowingsystem") == "win32") {
    interp.call("wm", "iconbitmap", ".", "-default", ico_path);
    return;
  }
  // Elsewhere Tk cannot read .ico files itself: the Img package's reader turns the file
  // into a photo image.
  interp.eval("package require img::ico");
  // Every size in the file becomes one image "quillmere_icon<index>", so that the window
  // manager can pick the size it shows.
  std::vector<std::string> words{"wm", "iconphoto", ".", "-default"};
  for (int index = 0;; ++index) {
    const std::string image = "quillmere_icon" + std::to_string(index);
    try {
      interp.call("image", "create", "photo", image, "-file", ico_path, "-format",
                  "ico -index " + std::to_string(index));
    } catch (const TkError&) {
      if (index == 0) throw;
      break;  // past the last image in the file
    }
    words.push_back(image);
  }
  interp.call_words(words);
}

}  // namespace quillmere::tk
