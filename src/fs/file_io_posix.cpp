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

// Opened without waiting, so that a FIFO cannot hold the run before it is refused. The flag
// stays on for a regular file: reading one never waits for a writer, so the system ignores
// it there (should one answer EAGAIN after all, read() clears it then), and a run over
// thousands of files is spared the two system calls that would clear it for each.
FileReader::FileReader(std::string_view utf8_path) : path_(utf8_path) {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail(FileOperation::open, utf8_path, errno);
  struct stat st {};
  const bool known = fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {  // a device, a pipe or a socket never ends or never starts
    ::close(fd);
    if (known && S_ISDIR(st.st_mode)) throw FileError(IsFolder{path_});
    throw FileError(NotRegularFile{path_});
  }
  fd_ = fd;
  size_hint_ = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

// Reads go straight into the caller's buffer, until it is full or the file ends.
size_t FileReader::read(char* into, size_t most) {
  size_t got = 0;
  while (got < most) {
    const ssize_t n = ::read(fd_, into + got, most - got);
    if (n > 0) {
      got += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {  // once: the flag is off then
      const int flags = fcntl(fd_, F_GETFL);
      if (flags >= 0 && (flags & O_NONBLOCK) != 0 && fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == 0)
        continue;
    }
    fail(FileOperation::read, path_, errno);
  }
  return got;
}

bool FileReader::reads_at_offsets() { return true; }

size_t FileReader::read_at(std::uint64_t offset, char* into, size_t most) const {
  size_t got = 0;
  while (got < most) {
    const ssize_t n = ::pread(fd_, into + got, most - got, static_cast<off_t>(offset + got));
    if (n > 0) {
      got += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) break;
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    fail(FileOperation::read, path_, errno);
  }
  return got;
}

void FileReader::rewind() {
  if (lseek(fd_, 0, SEEK_SET) != 0) fail(FileOperation::read, path_, errno);
}

}  // namespace quillmere
