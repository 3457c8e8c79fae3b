// Finding the files that ship with the program (icon, usage page) and turning a local
// file into a file:// address.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::desktop {

inline constexpr std::string_view kIconFileName = "3232.ico";
inline constexpr std::string_view kUsagePageFileName = "usage.html";

// The icon for a program whose executable lies in exe_dir (may be empty when unknown):
// <exe_dir>/<installed resources>/3232.ico, then <exe_dir>/3232.ico, then 3232.ico in
// the working directory. The result is absolute.
std::optional<std::filesystem::path> find_icon_file(const std::filesystem::path& exe_dir);

// Where the usage page is, for opening it and for naming it when it cannot be opened.
struct UsagePage {
  // The configured address, the path of the page found, or, when none is found, the path
  // where the program's own page belongs (the first place looked at).
  std::string place;
  // What to open; nothing when no page was found.
  std::optional<std::string> address;
};

// The usage page: `configured` when it is not empty, otherwise the first usage.html found
// in the installed resources, beside the executable or in source_docs (as a file address).
UsagePage find_usage_page(std::string_view configured, const std::filesystem::path& exe_dir,
                          const std::filesystem::path& source_docs);

// The address of find_usage_page alone.
std::optional<std::string> usage_address(std::string_view configured,
                                         const std::filesystem::path& exe_dir,
                                         const std::filesystem::path& source_docs);

// The file:// address of an absolute path, with the characters that an address cannot
// hold percent-encoded.
std::string file_address(const std::filesystem::path& absolute);

// A path as UTF-8 text (on Linux the native bytes, which are UTF-8 by convention).
std::string path_text(const std::filesystem::path& path);

}  // namespace quillmere::desktop
