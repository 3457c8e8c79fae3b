// The window's way to the desktop: shortcut, icon file, usage page and the default
// handler for folders and addresses. Tests put recording stand-ins here.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quillmere {

using ConsoleLine = std::function<void(const std::string& line)>;

struct DesktopActions {
  // Makes sure the desktop shortcut exists; reports on the console.
  std::function<void(const ConsoleLine& console)> create_shortcut;
  // The icon file, or nothing when none is found.
  std::function<std::optional<std::string>()> locate_icon_file;
  // The address of the usage page, or nothing when there is none.
  std::function<std::optional<std::string>()> usage_page_address;
  // Opens a folder or an address; throws std::runtime_error describing the failure.
  std::function<void(const std::string& target)> open_with_default_handler;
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
