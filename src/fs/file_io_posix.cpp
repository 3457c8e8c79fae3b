// File access by UTF-8 path texts on POSIX systems: the path text goes to the system as
// bytes.
#include "fs/file_io.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fs/file_io_detail.h"

namespace quillmere {

using fs_detail::fail;

std::FILE* fs_detail::open_file(std::string_view utf8_path, const char* mode) {
  return std::fopen(std::string(utf8_path).c_str(), mode);
}

std::FILE* fs_detail::create_new_file(const std::filesystem::path& path) {
  return std::fopen(path.c_str(), "wbx");
}

std::filesystem::path native_path(std::string_view utf8_path) {
  return std::filesystem::path(std::string(utf8_path));
}

bool is_read_only_file(std::string_view utf8_path) noexcept {
  if (utf8_path.empty()) return false;
  const std::string path(utf8_path);
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return false;
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

FileReader::FileReader(std::string_view utf8_path) : path_(utf8_path) {
  // Opened without waiting, so that a FIFO cannot hold the run before it is refused.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail(FileOperation::open, utf8_path, errno);
  struct stat st {};
  const bool known = fstat(fd, &st) == 0;
  const bool regular = known && S_ISREG(st.st_mode);
  if (known && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw FileError(IsFolder{path_});
  }
  if (regular) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = regular ? fdopen(fd, "rb") : nullptr;
  if (!f) {
    const int err = errno;
    ::close(fd);
    if (regular) fail(FileOperation::open, utf8_path, err);
  }
  if (!regular) {  // a device, a pipe or a socket never ends or never starts
    if (f) std::fclose(f);
    throw FileError(NotRegularFile{path_});
  }
  file_ = f;
  // Reads go straight into the caller's buffer, not through the stream's own.
  std::setvbuf(f, nullptr, _IONBF, 0);
  size_hint_ = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
}

}  // namespace quillmere
