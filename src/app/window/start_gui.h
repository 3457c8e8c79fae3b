// The program's entry into its window.
#pragma once

namespace quillmere {

// Creates the window and runs the event loop until the window is closed. Failures that
// reach the event loop are written to standard error and the window keeps running. A
// start that fails (no Tcl/Tk script library, no display, no window) is said in Chinese on
// standard error and, on Windows, in a message box titled "Quillmere 无法启动". The
// window's one boundary for failures: nothing is thrown out of here.
// Returns the process exit status: 0, or 1 when the window could not be created.
int start_gui(const char* argv0) noexcept;

}  // namespace quillmere
