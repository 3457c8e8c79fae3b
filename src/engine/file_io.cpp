// File access by UTF-8 path texts: POSIX and Windows implementations side by side.
#include "engine/file_io.h"

#include "engine/large_buffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillmere {

namespace {

std::string errno_text(int err) {
  return std::strerror(err);
}

[[noreturn]] void fail(FailureKind kind, std::string_view path, int err) {
  throw FileError(kind, path, errno_text(err));
}

#ifdef _WIN32
// The Windows C runtime's fopen ignores "x" and would truncate an existing file, so
// exclusive creation goes through _wopen with _O_EXCL.
std::FILE* create_new_file(const std::filesystem::path& path) {
  const int fd =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* f = _fdopen(fd, "wb");
  if (!f) _close(fd);
  return f;
}
#endif

std::FILE* open_file(std::string_view utf8_path, const char* mode) {
#ifdef _WIN32
  if (std::strchr(mode, 'x') != nullptr) return create_new_file(native_path(utf8_path));
  std::wstring wmode(mode, mode + std::strlen(mode));
  return _wfopen(native_path(utf8_path).c_str(), wmode.c_str());
#else
  return std::fopen(std::string(utf8_path).c_str(), mode);
#endif
}

}  // namespace

std::filesystem::path native_path(std::string_view utf8_path) {
#ifdef _WIN32
  std::u8string u8(utf8_path.begin(), utf8_path.end());
  return std::filesystem::path(u8);
#else
  return std::filesystem::path(std::string(utf8_path));
#endif
}

bool path_exists(std::string_view utf8_path) noexcept {
  if (utf8_path.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(native_path(utf8_path), ec);
}

bool is_directory(std::string_view utf8_path) noexcept {
  std::error_code ec;
  return std::filesystem::is_directory(native_path(utf8_path), ec);
}

FileReader::FileReader(std::string_view utf8_path) : path_(utf8_path) {
  [[maybe_unused]] auto folder_error = [&] { return FileError(FailureKind::is_folder, path_); };
#ifdef _WIN32
  if (is_directory(utf8_path)) throw folder_error();  // a folder does not open at all there
#endif
  std::FILE* f = open_file(utf8_path, "rb");
  if (!f) fail(FailureKind::cannot_open, utf8_path, errno);
  file_ = f;
  // Reads go straight into the caller's buffer, not through the stream's own.
  std::setvbuf(f, nullptr, _IONBF, 0);
#ifdef _WIN32
  struct _stat64 st {};
  const int stat_rc = _fstat64(_fileno(f), &st);
#else
  struct stat st {};
  const int stat_rc = fstat(fileno(f), &st);
  if (stat_rc == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    file_ = nullptr;
    throw folder_error();
  }
#endif
  size_hint_ = stat_rc == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
}

FileReader::~FileReader() {
  if (file_) std::fclose(static_cast<std::FILE*>(file_));
}

size_t FileReader::read(char* into, size_t most) {
  std::FILE* f = static_cast<std::FILE*>(file_);
  const size_t got = std::fread(into, 1, most, f);
  if (got < most && std::ferror(f)) fail(FailureKind::cannot_read, path_, errno);
  return got;
}

void FileReader::rewind() {
  std::FILE* f = static_cast<std::FILE*>(file_);
  if (std::fseek(f, 0, SEEK_SET) != 0) fail(FailureKind::cannot_read, path_, errno);
}

std::string read_file_bytes(std::string_view utf8_path) {
  FileReader file(utf8_path);
  std::string bytes;
  const size_t expected = file.size_hint();
  reserve_large(bytes, expected);
  bytes.resize(expected);
  bytes.resize(expected == 0 ? 0 : file.read(bytes.data(), expected));
  if (bytes.size() == expected) {
    // The size can change under us, and some files report none: read whatever remains.
    char chunk[65536];
    while (const size_t n = file.read(chunk, sizeof chunk)) bytes.append(chunk, n);
  }
  return bytes;
}

void write_file_bytes(std::string_view utf8_path, std::string_view bytes) {
  FileWriter out(utf8_path);
  out.write(bytes);
  out.close();
}

bool create_file_exclusively(std::string_view utf8_path, std::string_view bytes) {
  std::FILE* f = open_file(utf8_path, "wbx");
  if (!f) {
    if (errno == EEXIST) return false;
    fail(FailureKind::cannot_create, utf8_path, errno);
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int err = errno;
  if (std::fclose(f) != 0 || !ok) fail(FailureKind::cannot_write, utf8_path, ok ? errno : err);
  return true;
}

void replace_file_atomically(std::string_view utf8_path, std::string_view bytes) {
  const std::filesystem::path target = native_path(utf8_path);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::random_device seed;
  std::mt19937_64 rng(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path temp =
        folder / (target.filename().native() +
                  native_path(".tmp-" + std::to_string(rng() % 1000000000)).native());
#ifdef _WIN32
    std::FILE* f = create_new_file(temp);
#else
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
#endif
    if (!f) {
      if (errno == EEXIST) continue;
      fail(FailureKind::cannot_create_temporary, utf8_path, errno);
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = errno;
    ok = ok && std::fflush(f) == 0;
#ifdef _WIN32
    ok = ok && _commit(_fileno(f)) == 0;
#else
    ok = ok && fsync(fileno(f)) == 0;
    struct stat old {};
    if (ok && stat(target.c_str(), &old) == 0) fchmod(fileno(f), old.st_mode & 07777);
#endif
    if (!ok) err = errno;
    if (std::fclose(f) != 0 && ok) {
      ok = false;
      err = errno;
    }
    std::error_code ec;
    if (!ok) {
      std::filesystem::remove(temp, ec);
      fail(FailureKind::cannot_write, utf8_path, err);
    }
#ifdef _WIN32
    if (!MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD code = GetLastError();
      std::filesystem::remove(temp, ec);
      throw FileError(FailureKind::cannot_replace, utf8_path, {}, code);
    }
#else
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
      err = errno;
      std::filesystem::remove(temp, ec);
      fail(FailureKind::cannot_replace, utf8_path, err);
    }
#endif
    return;
  }
  throw FileError(FailureKind::cannot_create_temporary, utf8_path);
}

FileWriter::FileWriter(std::string_view utf8_path) : path_(utf8_path) {
  file_ = open_file(utf8_path, "wb");
  if (!file_) fail(FailureKind::cannot_write, utf8_path, errno);
  // Callers write in large pieces: no second buffer in between.
  std::setvbuf(static_cast<std::FILE*>(file_), nullptr, _IONBF, 0);
}

FileWriter::~FileWriter() {
  if (file_) std::fclose(static_cast<std::FILE*>(file_));
}

void FileWriter::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), static_cast<std::FILE*>(file_)) != bytes.size())
    fail(FailureKind::cannot_write, path_, errno);
}

void FileWriter::close() {
  std::FILE* f = static_cast<std::FILE*>(file_);
  file_ = nullptr;
  if (f && std::fclose(f) != 0) fail(FailureKind::cannot_write, path_, errno);
}

}  // namespace quillmere
