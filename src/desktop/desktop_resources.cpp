// The icon file and the usage page address for the running program.
#include <exception>
#include <filesystem>

#include "desktop/build_settings.h"
#include "desktop/desktop.h"
#include "desktop/own_executable.h"
#include "desktop/resource_lookup.h"

namespace quillmere::desktop {

namespace {

// The executable's folder, or an empty path when the system cannot tell.
std::filesystem::path own_folder() noexcept {
  try {
    return own_executable_file().parent_path();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::optional<std::string> locate_icon_file() {
  if (auto icon = find_icon_file(own_folder())) return path_text(*icon);
  return std::nullopt;
}

std::optional<std::string> usage_page_address() {
  return usage_page().address;
}

UsagePage usage_page() {
  return find_usage_page(kConfiguredUsageAddress, own_folder(), kSourceDocsFolder);
}

}  // namespace quillmere::desktop
