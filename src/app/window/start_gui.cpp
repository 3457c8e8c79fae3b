// The program's entry into its window.
#include "app/window/start_gui.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/window/desktop_actions.h"
#include "app/window/layout_measures.h"
#include "app/window/win_gui.h"
#include "tk/interpreter.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "desktop/script_library.h"
#include "text/wide_text.h"
#endif

namespace quillmere {

namespace {

// A failure before the window is there, in the words the user reads.
class StartFailure : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Tcl and Tk with their start-up scripts: on Windows those of the runnable folder.
std::unique_ptr<tk::Interpreter> start_toolkit(const char* argv0) {
#ifdef _WIN32
  std::string library;
  try {
    library = desktop::packaged_script_library();
  } catch (const std::exception& failure) {
    throw StartFailure(failure.what());
  }
#else
  const std::string library;
#endif
  try {
    return std::make_unique<tk::Interpreter>(argv0, library);
  } catch (const std::exception& failure) {
    throw StartFailure(std::string("无法加载 Tcl/Tk：") + failure.what());
  }
}

// Standard error, and on Windows (where a program without a console has none to show)
// a message box: a start that fails never goes unseen.
void report_start_failure(const std::string& reason) noexcept {
  const std::string text = "Quillmere 无法启动：" + reason;
  std::cerr << text << std::endl;
#ifdef _WIN32
  try {
    MessageBoxW(nullptr, utf8_to_wide(text).c_str(), L"Quillmere 无法启动",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  } catch (const std::exception&) {
    MessageBoxW(nullptr, L"Quillmere 无法启动。", L"Quillmere 无法启动", MB_OK | MB_ICONERROR);
  }
#endif
}

}  // namespace

int start_gui(const char* argv0) noexcept {
  try {
    std::unique_ptr<tk::Interpreter> interp = start_toolkit(argv0);
    interp->report_background_errors_to(
        [](const std::string& report) { std::cerr << report << std::endl; });
    WinGUI window(*interp, real_surroundings());
    // The layout tests under Wine read the window's layout this way, and end it here.
    if (std::getenv(kLayoutReportVariable) != nullptr) {
      std::cout << layout_report(measure_layout(*interp)) << std::flush;
      return 0;
    }
    interp->main_loop();
    return 0;
  } catch (const StartFailure& failure) {
    report_start_failure(failure.what());
  } catch (const std::exception& failure) {
    report_start_failure(std::string("无法创建窗口：") + failure.what());
  }
  return 1;
}

}  // namespace quillmere
