// The lock file's lock on Windows: LockFileEx on the whole file.
#include "fs/file_lock.h"

#include <filesystem>

#include <windows.h>

#include "fs/file_io.h"

namespace quillmere {

namespace {

// Whether the open file is the one the path names now (not one removed from under it).
bool is_file_at(HANDLE file, const std::filesystem::path& path) {
  const HANDLE named =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  const bool same = GetFileInformationByHandle(file, &a) && GetFileInformationByHandle(named, &b) &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                    a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(named);
  return same;
}

}  // namespace

FileLock::FileLock(std::string_view utf8_lock_path) : path_(utf8_lock_path) {
  const std::filesystem::path path = native_path(path_);
  // A lock file that its last holder is removing cannot be opened for a moment.
  for (int attempt = 0; attempt < 200; ++attempt) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() != ERROR_ACCESS_DENIED) return;
      Sleep(5);
      continue;
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
      CloseHandle(file);
      return;
    }
    if (is_file_at(file, path)) {
      handle_ = file;
      return;
    }
    // The holder before us removed this file: lock the one at the path now.
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(file);
  }
}

FileLock::~FileLock() {
  if (!held()) return;
  // Removed while still locked, so that nobody can lock it as the current one again.
  DeleteFileW(native_path(path_).c_str());
  OVERLAPPED whole{};
  UnlockFileEx(static_cast<HANDLE>(handle_), 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(static_cast<HANDLE>(handle_));
}

bool FileLock::held() const noexcept {
  return handle_ != nullptr;
}

}  // namespace quillmere
