// The window's way to the desktop: shortcut, icon file, usage page and the default
// handler for folders and addresses. Tests put recording stand-ins here.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quillmere {

using ConsoleLine = std::function<void(const std::string& line)>;

// The usage page as the desktop finds it.
struct UsagePage {
  std::string place;                   // named when the page cannot be opened
  std::optional<std::string> address;  // what to open; nothing when the page is not found
};

struct DesktopActions {
  // Makes sure the desktop shortcut exists; reports on the console.
  std::function<void(const ConsoleLine& console)> create_shortcut;
  // The icon file, or nothing when none is found.
  std::function<std::optional<std::string>()> locate_icon_file;
  // The usage page: its address, or only the place where it should be.
  std::function<UsagePage()> usage_page;
  // Opens a folder or an address; throws std::runtime_error describing the failure.
  std::function<void(const std::string& target)> open_with_default_handler;
  // Opens as open_with_default_handler and waits a moment for the handler: false when it
  // ended having found no program for the target (no browser). Blocks; the window calls it
  // on a thread of its own. Throws as open_with_default_handler.
  std::function<bool(const std::string& target)> open_and_watch;
};

// What surrounds the window: the desktop, standard output and standard error.
struct Surroundings {
  DesktopActions desktop;
  ConsoleLine console;     // one line to standard output
  ConsoleLine error_line;  // one line to standard error
};

// The real desktop and the process's own standard output and error.
Surroundings real_surroundings();

}  // namespace quillmere
