// File identities on Windows: the volume's serial number and the file index.
#include "fs/file_identity.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "fs/file_io.h"

namespace quillmere {

std::optional<FileIdentity> file_identity(const std::filesystem::path& path, bool follow_links,
                                          bool* is_link) {
  // A folder opens only with backup semantics; reading its attributes needs no rights to
  // its content.
  const DWORD flags =
      FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  if (is_link) *is_link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::optional<FileIdentity> file_identity(const std::string& utf8_path, bool follow_links,
                                          bool* is_link) {
  return file_identity(native_path(utf8_path), follow_links, is_link);
}

}  // namespace quillmere
