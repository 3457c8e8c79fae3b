// The lock file's lock on POSIX systems: flock on the whole file.
#include "fs/file_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

FileLock::FileLock(std::string_view utf8_lock_path) : path_(utf8_lock_path) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    int locked;
    do {
      locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      ::close(fd);
      return;
    }
    struct stat held_file {};
    struct stat named_file {};
    if (fstat(fd, &held_file) == 0 && stat(path_.c_str(), &named_file) == 0 &&
        held_file.st_dev == named_file.st_dev && held_file.st_ino == named_file.st_ino) {
      fd_ = fd;
      return;
    }
    // The holder before us removed this file: lock the one at the path now.
    ::close(fd);
  }
}

FileLock::~FileLock() {
  if (!held()) return;
  // Removed while still locked, so that nobody can lock it as the current one again.
  ::unlink(path_.c_str());
  ::close(fd_);
}

bool FileLock::held() const noexcept {
  return fd_ >= 0;
}

}  // namespace quillmere
