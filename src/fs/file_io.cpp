// File access by UTF-8 path texts: the part that is the same on every platform (the
// platforms' own parts in file_io_posix.cpp and file_io_windows.cpp).
#include "fs/file_io.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "fs/file_io_detail.h"
#include "text/large_buffer.h"

namespace quillmere {

using fs_detail::fail;
using fs_detail::open_file;

bool path_exists(std::string_view utf8_path) noexcept {
  // An empty path is false without asking the system.
  if (utf8_path.empty()) return false;
  std::error_code ec;
  // With the error_code form, any error, a refused permission included, reads as false rather than
  // throwing.
  return std::filesystem::exists(native_path(utf8_path), ec);
}

bool is_directory(std::string_view utf8_path) noexcept {
  std::error_code ec;
  return std::filesystem::is_directory(native_path(utf8_path), ec);
}

std::string read_file_bytes(std::string_view utf8_path) {
  FileReader file(utf8_path);
  std::string bytes;
  const size_t expected = file.size_hint();
  reserve_large(bytes, expected);
  bytes.resize(expected);
  // The read is skipped when the size is unknown or zero, leaving everything to the loop below.
  bytes.resize(expected == 0 ? 0 : file.read(bytes.data(), expected));
  // A shorter read means the end was reached. An equal one may hide more bytes, for example from a
  // file that reported size 0 or grew after opening.
  if (bytes.size() == expected) {
    // The size can change under us, and some files report none: read whatever remains.
    char chunk[65536];
    while (const size_t n = file.read(chunk, sizeof chunk)) bytes.append(chunk, n);
  }
  return bytes;
}

void write_file_bytes(std::string_view utf8_path, std::string_view bytes) {
  std::FILE* f = open_file(utf8_path, "wb");
  if (!f) fail(FileOperation::write, utf8_path, errno);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Captured before fclose can change errno. When both calls fail, fwrite's cause is the one
  // reported.
  const int err = errno;
  if (std::fclose(f) != 0 || !ok) fail(FileOperation::write, utf8_path, ok ? errno : err);
}

bool create_file_exclusively(std::string_view utf8_path, std::string_view bytes) {
  std::FILE* f = open_file(utf8_path, "wbx");
  if (!f) {
    if (errno == EEXIST) return false;
    fail(FileOperation::create, utf8_path, errno);
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int err = errno;
  if (std::fclose(f) != 0 || !ok) fail(FileOperation::write, utf8_path, ok ? errno : err);
  return true;
}

std::string resolve_link_target(std::string_view utf8_path) {
  std::filesystem::path current = native_path(utf8_path);
  // Hops 0 through 40 give at most 41 lookups before giving up on a cycle.
  for (int hop = 0; hop <= 40; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec))) {
      if (hop == 0) return std::string(utf8_path);
      const std::u8string text = current.u8string();
      return std::string(text.begin(), text.end());
    }
    const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
    if (ec) break;
    // A relative target joins the link's folder unnormalised: link /a/b/l pointing to ../c becomes
    // /a/b/../c.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::string(utf8_path);
}

}  // namespace quillmere
