// File access by UTF-8 path texts on Windows: the path text is widened before it reaches
// the system.
#include "fs/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "fs/file_io_detail.h"

namespace quillmere {

using fs_detail::fail;

// The Windows C runtime's fopen ignores "x" and would truncate an existing file, so
// exclusive creation goes through _wopen with _O_EXCL.
std::FILE* fs_detail::create_new_file(const std::filesystem::path& path) {
  const int fd =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* f = _fdopen(fd, "wb");
  if (!f) _close(fd);
  return f;
}

std::FILE* fs_detail::open_file(std::string_view utf8_path, const char* mode) {
  if (std::strchr(mode, 'x') != nullptr) return create_new_file(native_path(utf8_path));
  std::wstring wmode(mode, mode + std::strlen(mode));
  return _wfopen(native_path(utf8_path).c_str(), wmode.c_str());
}

std::filesystem::path native_path(std::string_view utf8_path) {
  std::u8string u8(utf8_path.begin(), utf8_path.end());
  return std::filesystem::path(u8);
}

bool is_read_only_file(std::string_view utf8_path) noexcept {
  if (utf8_path.empty()) return false;
  const std::filesystem::path path = native_path(utf8_path);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return true;
  return _waccess(path.c_str(), 2) != 0 && errno == EACCES;
}

FileReader::FileReader(std::string_view utf8_path) : path_(utf8_path) {
  if (is_directory(utf8_path)) throw FileError(IsFolder{path_});  // does not open
  std::FILE* f = fs_detail::open_file(utf8_path, "rb");
  if (!f) fail(FileOperation::open, utf8_path, errno);
  struct _stat64 st {};
  const bool known = _fstat64(_fileno(f), &st) == 0;
  const bool regular = known && (st.st_mode & _S_IFMT) == _S_IFREG;
  if (!regular) {  // a device, a pipe or a socket never ends or never starts
    if (f) std::fclose(f);
    throw FileError(NotRegularFile{path_});
  }
  file_ = f;
  // Reads go straight into the caller's buffer, not through the stream's own.
  std::setvbuf(f, nullptr, _IONBF, 0);
  size_hint_ = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
}

FileReader::~FileReader() {
  if (file_) std::fclose(static_cast<std::FILE*>(file_));
}

size_t FileReader::read(char* into, size_t most) {
  std::FILE* f = static_cast<std::FILE*>(file_);
  const size_t got = std::fread(into, 1, most, f);
  if (got < most && std::ferror(f)) fail(FileOperation::read, path_, errno);
  return got;
}

// The file is read through the C library's buffered stream here, which has no reads at
// an offset that leave its position alone.
bool FileReader::reads_at_offsets() { return false; }

size_t FileReader::read_at(std::uint64_t, char*, size_t) const {
  fail(FileOperation::read, path_, EINVAL);
}

void FileReader::rewind() {
  std::FILE* f = static_cast<std::FILE*>(file_);
  if (std::fseek(f, 0, SEEK_SET) != 0) fail(FileOperation::read, path_, errno);
}

}  // namespace quillmere
