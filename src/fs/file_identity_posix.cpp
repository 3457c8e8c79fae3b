// File identities on POSIX systems: the device and the inode number.
#include "fs/file_identity.h"

#include <string>

#include <sys/stat.h>

namespace quillmere {

namespace {

std::optional<FileIdentity> identity_at(const char* path, bool follow_links, bool* is_link) {
  struct stat st {};
  // stat follows links, while lstat reports the entry itself. S_ISLNK can therefore be true only
  // with follow_links false. is_link is left untouched when the call fails.
  if ((follow_links ? ::stat(path, &st) : ::lstat(path, &st)) != 0) return std::nullopt;
  if (is_link) *is_link = S_ISLNK(st.st_mode);
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

// POSIX paths are byte strings, so both forms pass their text to the system unchanged.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path, bool follow_links,
                                          bool* is_link) {
  return identity_at(path.c_str(), follow_links, is_link);
}

std::optional<FileIdentity> file_identity(const std::string& utf8_path, bool follow_links,
                                          bool* is_link) {
  return identity_at(utf8_path.c_str(), follow_links, is_link);
}

}  // namespace quillmere
