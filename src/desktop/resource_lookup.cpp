// Resource lookup beside the executable and in the installed share folder; file addresses.
#include "desktop/resource_lookup.h"

#include <system_error>
#include <vector>

#include "desktop/build_settings.h"

namespace quillmere::desktop {

namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& path) noexcept {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Candidate folders in lookup order: installed resources, then the executable's folder.
std::vector<fs::path> shipped_folders(const fs::path& exe_dir) {
  if (exe_dir.empty()) return {};
  return {(exe_dir / kInstalledResourceFolder).lexically_normal(), exe_dir};
}

bool is_unreserved(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::optional<fs::path> find_icon_file(const fs::path& exe_dir) {
  for (const auto& folder : shipped_folders(exe_dir)) {
    if (auto candidate = folder / kIconFileName; is_file(candidate)) return candidate;
  }
  std::error_code ec;
  auto here = fs::current_path(ec);
  if (!ec && is_file(here / kIconFileName)) return here / kIconFileName;
  return std::nullopt;
}

UsagePage find_usage_page(std::string_view configured, const fs::path& exe_dir,
                          const fs::path& source_docs) {
  if (!configured.empty()) return {std::string(configured), std::string(configured)};
  auto folders = shipped_folders(exe_dir);
  if (!source_docs.empty()) folders.push_back(source_docs);
  for (const auto& folder : folders) {
    if (auto candidate = folder / kUsagePageFileName; is_file(candidate)) {
      const fs::path absolute = fs::absolute(candidate);
      return {path_text(absolute), file_address(absolute)};
    }
  }
  // Not found: the page belongs with the installed resources (beside the executable on
  // Windows); without a known executable only its name can be given.
  const fs::path expected = folders.empty() ? fs::path(kUsagePageFileName)
                                            : fs::absolute(folders.front() / kUsagePageFileName);
  return {path_text(expected), std::nullopt};
}

std::optional<std::string> usage_address(std::string_view configured, const fs::path& exe_dir,
                                         const fs::path& source_docs) {
  return find_usage_page(configured, exe_dir, source_docs).address;
}

std::string file_address(const fs::path& absolute) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string text = path_text(absolute);
  std::string generic;
#ifdef _WIN32
  // C:\a\b becomes /C:/a/b and \\server\share\a becomes //server/share/a.
  for (char c : text) generic += (c == '\\') ? '/' : c;
  if (!generic.starts_with("//")) generic.insert(0, "/");
#else
  generic = text;
#endif
  std::string address = "file://";
  for (unsigned char c : generic) {
    if (is_unreserved(c) || c == '/' || c == ':') {
      address += static_cast<char>(c);
#ifdef _WIN32
    } else if (c >= 0x80) {
      // Windows reads file addresses in its own code page unless the characters stay
      // as they are, so non-ASCII text is kept rather than percent-encoded.
      address += static_cast<char>(c);
#endif
    } else {
      address += '%';
      address += kHex[c >> 4];
      address += kHex[c & 0x0F];
    }
  }
  return address;
}

std::string path_text(const fs::path& path) {
#ifdef _WIN32
  const auto utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
#else
  return path.string();
#endif
}

}  // namespace quillmere::desktop
