// The real desktop and the process's standard output and error, for the program itself.
#include <chrono>
#include <iostream>
#include <utility>

#include "app/window/desktop_actions.h"
#include "desktop/desktop.h"

namespace quillmere {

Surroundings real_surroundings() {
  Surroundings surroundings;
  surroundings.desktop.create_shortcut = [](const ConsoleLine& console) {
    desktop::create_shortcut(console);
  };
  surroundings.desktop.locate_icon_file = [] { return desktop::locate_icon_file(); };
  surroundings.desktop.usage_page = [] {
    desktop::UsagePage page = desktop::usage_page();
    return UsagePage{std::move(page.place), std::move(page.address)};
  };
  surroundings.desktop.open_with_default_handler = [](const std::string& target) {
    desktop::open_with_default_handler(target);
  };
  surroundings.desktop.open_and_watch = [](const std::string& target) {
    // xdg-open without a browser to hand the page to gives up within a second here.
    return desktop::open_and_watch(target, std::chrono::seconds(3));
  };
  surroundings.console = [](const std::string& line) { std::cout << line << std::endl; };
  surroundings.error_line = [](const std::string& line) { std::cerr << line << std::endl; };
  return surroundings;
}

}  // namespace quillmere
