// The program's entry into its window.
#include "app/window/start_gui.h"

#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/window/desktop_actions.h"
#include "app/window/layout_measures.h"
#include "app/window/win_gui.h"
#include "tk/interpreter.h"

namespace quillmere {

int start_gui(const char* argv0) noexcept {
  try {
    tk::Interpreter interp(argv0);
    interp.report_background_errors_to(
        [](const std::string& report) { std::cerr << report << std::endl; });
    WinGUI window(interp, real_surroundings());
    // The layout tests under Wine read the window's layout this way, and end it here.
    if (std::getenv(kLayoutReportVariable) != nullptr) {
      std::cout << layout_report(measure_layout(interp)) << std::flush;
      return 0;
    }
    interp.main_loop();
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "Quillmere: " << failure.what() << std::endl;
    return 1;
  }
}

}  // namespace quillmere
