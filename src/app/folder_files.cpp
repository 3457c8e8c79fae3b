// The files a folder gives the file list.
#include "app/folder_files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "engine/file_io.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// What tells one folder from another whatever the path it is reached by: its device (or
// volume) and its number on it.
using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;

std::optional<FolderIdentity> identity_of(const fs::path& folder) {
#ifdef _WIN32
  // A folder opens only with backup semantics; reading its attributes needs no rights to
  // its content.
  const HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return FolderIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
#else
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
  return FolderIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
#endif
}

std::string utf8_text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ends_with_ignoring_case(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

}  // namespace

bool has_supported_extension(std::string_view name) {
  return std::any_of(
      kSupportedExtensions.begin(), kSupportedExtensions.end(),
      [name](std::string_view ending) { return ends_with_ignoring_case(name, ending); });
}

std::vector<std::string> supported_files_in_folder(std::string_view folder) {
  std::vector<fs::path> found;
  std::set<FolderIdentity> walked;
  std::vector<fs::path> pending;
  std::error_code ec;
  if (fs::is_directory(native_path(folder), ec)) pending.push_back(native_path(folder));
  while (!pending.empty()) {
    const fs::path current = std::move(pending.back());
    pending.pop_back();
    // A folder whose identity cannot be read might be one already walked: passed over.
    const std::optional<FolderIdentity> identity = identity_of(current);
    if (!identity || !walked.insert(*identity).second) continue;
    std::vector<fs::path> subfolders;
    for (fs::directory_iterator entry(current, ec), end; !ec && entry != end; entry.increment(ec)) {
      std::error_code status_error;
      const fs::file_status status = fs::status(entry->path(), status_error);
      if (status_error) continue;  // a broken link, or a name that cannot be looked at
      if (fs::is_directory(status)) {
        subfolders.push_back(entry->path());
      } else if (fs::is_regular_file(status) &&
                 has_supported_extension(utf8_text(entry->path().filename()))) {
        found.push_back(entry->path());
      }
    }
    ec.clear();  // an unreadable folder gives what could be read of it, if anything
    // Walked in path order, so that a folder reached by more than one path is always
    // walked by the first of them.
    std::sort(subfolders.begin(), subfolders.end());
    pending.insert(pending.end(), std::make_move_iterator(subfolders.rbegin()),
                   std::make_move_iterator(subfolders.rend()));
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> texts;
  texts.reserve(found.size());
  for (const fs::path& path : found) texts.push_back(utf8_text(path));
  return texts;
}

std::vector<std::string> with_folders_opened(const std::vector<std::string>& paths) {
  std::vector<std::string> opened;
  for (const std::string& path : paths) {
    std::vector<std::string> files = supported_files_in_folder(path);
    if (files.empty()) {
      opened.push_back(path);
    } else {
      opened.insert(opened.end(), std::make_move_iterator(files.begin()),
                    std::make_move_iterator(files.end()));
    }
  }
  return opened;
}

}  // namespace quillmere
