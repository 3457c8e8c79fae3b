// An advisory lock on a lock file, by UTF-8 path text: flock on POSIX systems, LockFileEx
// on Windows (file_lock_posix.cpp, file_lock_windows.cpp).
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// An advisory lock on a lock file, held for the object's lifetime, that serialises the
// processes (and the objects within one process) that take it on the same path: flock on
// POSIX systems, LockFileEx on Windows. Taking it waits while another holder has it. The
// lock file is created when missing and removed again on release; a holder always checks
// that the file it locked is still the one at the path. When the lock file cannot be
// created or locked the object holds nothing (held() is false) and callers go on
// unserialised, as they would without it. Not copyable.
class FileLock {
 public:
  explicit FileLock(std::string_view utf8_lock_path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const noexcept;

 private:
  std::string path_;
#ifdef _WIN32
  void* handle_ = nullptr;  // HANDLE
#else
  int fd_ = -1;
#endif
};

}  // namespace quillmere
