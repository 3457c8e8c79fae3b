// File access by UTF-8 path texts: POSIX and Windows implementations side by side.
#include "engine/file_io.h"

#include "engine/large_buffer.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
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
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(__linux__) && defined(O_TMPFILE)
#define QUILLMERE_UNNAMED_TEMPORARY 1
#endif

namespace quillmere {

namespace {

[[noreturn]] void fail(FailureKind kind, std::string_view path, int err) {
  throw FileError(kind, path, SystemError::of_errno(err));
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

bool is_read_only_file(std::string_view utf8_path) noexcept {
  if (utf8_path.empty()) return false;
#ifdef _WIN32
  const std::filesystem::path path = native_path(utf8_path);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return true;
  return _waccess(path.c_str(), 2) != 0 && errno == EACCES;
#else
  const std::string path(utf8_path);
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return false;
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
#endif
}

FileReader::FileReader(std::string_view utf8_path) : path_(utf8_path) {
#ifdef _WIN32
  if (is_directory(utf8_path)) throw FileError(FailureKind::is_folder, path_);  // does not open
  std::FILE* f = open_file(utf8_path, "rb");
  if (!f) fail(FailureKind::cannot_open, utf8_path, errno);
  struct _stat64 st {};
  const bool known = _fstat64(_fileno(f), &st) == 0;
  const bool regular = known && (st.st_mode & _S_IFMT) == _S_IFREG;
#else
  // Opened without waiting, so that a FIFO cannot hold the run before it is refused.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail(FailureKind::cannot_open, utf8_path, errno);
  struct stat st {};
  const bool known = fstat(fd, &st) == 0;
  const bool regular = known && S_ISREG(st.st_mode);
  if (known && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw FileError(FailureKind::is_folder, path_);
  }
  if (regular) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = regular ? fdopen(fd, "rb") : nullptr;
  if (!f) {
    const int err = errno;
    ::close(fd);
    if (regular) fail(FailureKind::cannot_open, utf8_path, err);
  }
#endif
  if (!regular) {  // a device, a pipe or a socket never ends or never starts
    if (f) std::fclose(f);
    throw FileError(FailureKind::not_regular_file, path_);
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
  std::FILE* f = open_file(utf8_path, "wb");
  if (!f) fail(FailureKind::cannot_write, utf8_path, errno);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int err = errno;
  if (std::fclose(f) != 0 || !ok) fail(FailureKind::cannot_write, utf8_path, ok ? errno : err);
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

bool is_temporary_file_name(std::string_view file_name) noexcept {
  const size_t mark = file_name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view digits = file_name.substr(mark + kTemporaryMark.size());
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

namespace {

// The numbers of temporary names: drawn at random once, then one after the other, so that
// a run over thousands of files does not seed a generator for each. A name another
// process took already is passed over.
uint64_t next_temporary_number() {
  static std::atomic<uint64_t> next = [] {
    std::random_device seed;
    return static_cast<uint64_t>(seed()) << 32 | seed();
  }();
  return next.fetch_add(1, std::memory_order_relaxed);
}

#ifdef QUILLMERE_UNNAMED_TEMPORARY
// An unnamed file is named through /proc/self/fd (linking it by descriptor alone takes a
// privilege): without /proc, temporary files are named from the start.
bool can_name_unnamed_files() {
  static const bool can = access("/proc/self/fd", F_OK) == 0;
  return can;
}

// Gives the unnamed file open at fd the name `path`; false (errno set) when that fails,
// EEXIST when something is there already.
bool link_unnamed(int fd, const std::filesystem::path& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}
#endif

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string_view utf8_path, bool durable)
    : path_(utf8_path), durable_(durable) {
  const std::filesystem::path target = native_path(utf8_path);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
#ifdef QUILLMERE_UNNAMED_TEMPORARY
  // Where the file system allows it, a file without a name in the target's folder: a kill
  // leaves nothing behind, and a new copy gets its name once, complete. A folder that
  // does not take one gets a named temporary file below.
  if (const int fd = can_name_unnamed_files()
                         ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
                         : -1;
      fd >= 0) {
    if (std::FILE* f = fdopen(fd, "wb")) {
      file_ = f;
      std::setvbuf(f, nullptr, _IONBF, 0);
      return;
    }
    ::close(fd);
  }
#endif
  make_named_temporary(folder, target.filename());
}

// NAME.quillmere-tmp-DIGITS, created anew, in `folder`.
void AtomicFileWriter::make_named_temporary(const std::filesystem::path& folder,
                                            const std::filesystem::path& name) {
  const std::string_view utf8_path = path_;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string mark =
        std::string(kTemporaryMark) + std::to_string(next_temporary_number() % 1000000000);
    temporary_ = folder / (name.native() + native_path(mark).native());
#ifdef QUILLMERE_UNNAMED_TEMPORARY
    if (file_) {  // the unnamed file, to be replaced under a name of its own
      if (link_unnamed(fileno(static_cast<std::FILE*>(file_)), temporary_)) return;
      if (errno != EEXIST) {
        const int err = errno;
        temporary_.clear();
        fail(FailureKind::cannot_create_temporary, utf8_path, err);
      }
      continue;
    }
#endif
#ifdef _WIN32
    std::FILE* f = create_new_file(temporary_);
#else
    std::FILE* f = std::fopen(temporary_.c_str(), "wbx");
#endif
    if (f) {
      file_ = f;
      // Callers write in large pieces: no second buffer in between.
      std::setvbuf(f, nullptr, _IONBF, 0);
      return;
    }
    if (errno != EEXIST) fail(FailureKind::cannot_create_temporary, utf8_path, errno);
  }
  temporary_.clear();
  throw FileError(FailureKind::cannot_create_temporary, utf8_path);
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::discard() noexcept {
  if (file_) std::fclose(static_cast<std::FILE*>(file_));
  file_ = nullptr;
  if (!temporary_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
    temporary_.clear();
  }
}

void AtomicFileWriter::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), static_cast<std::FILE*>(file_)) != bytes.size()) {
    const int err = errno;
    discard();
    fail(FailureKind::cannot_write, path_, err);
  }
}

void AtomicFileWriter::commit() {
  std::FILE* f = static_cast<std::FILE*>(file_);
  bool ok = std::fflush(f) == 0;
#ifdef _WIN32
  if (durable_) ok = ok && _commit(_fileno(f)) == 0;
#else
  if (durable_) ok = ok && fsync(fileno(f)) == 0;
  // A file that is replaced keeps its permissions.
  struct stat old {};
  const bool replaces = ok && stat(native_path(path_).c_str(), &old) == 0;
  if (replaces && S_ISREG(old.st_mode)) fchmod(fileno(f), old.st_mode & 07777);
#endif
  int err = ok ? 0 : errno;
#ifdef QUILLMERE_UNNAMED_TEMPORARY
  if (ok && temporary_.empty()) {
    // The unnamed file takes the target's name at once when there is nothing there yet;
    // over something that is there, it gets a temporary name to be renamed from.
    const std::filesystem::path target = native_path(path_);
    if (!replaces && link_unnamed(fileno(f), target)) {
      file_ = nullptr;
      if (std::fclose(f) != 0) {  // the copy is in place; only closing failed
        err = errno;
        std::error_code ec;
        std::filesystem::remove(target, ec);
        fail(FailureKind::cannot_write, path_, err);
      }
      return;
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    make_named_temporary(folder, target.filename());  // on failure, discard() closes f
  }
#endif
  file_ = nullptr;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    discard();
    fail(FailureKind::cannot_write, path_, err);
  }
  const std::filesystem::path target = native_path(path_);
#ifdef _WIN32
  if (!MoveFileExW(temporary_.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD code = GetLastError();
    discard();
    throw FileError(FailureKind::cannot_replace, path_, SystemError::of_windows_error(code));
  }
#else
  if (std::rename(temporary_.c_str(), target.c_str()) != 0) {
    err = errno;
    discard();
    fail(FailureKind::cannot_replace, path_, err);
  }
#endif
  temporary_.clear();
}

void replace_file_atomically(std::string_view utf8_path, std::string_view bytes) {
  AtomicFileWriter out(utf8_path, true);
  out.write(bytes);
  out.commit();
}

std::string resolve_link_target(std::string_view utf8_path) {
  std::filesystem::path current = native_path(utf8_path);
  for (int hop = 0; hop <= 40; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec))) {
      if (hop == 0) return std::string(utf8_path);
      const std::u8string text = current.u8string();
      return std::string(text.begin(), text.end());
    }
    const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
    if (ec) break;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::string(utf8_path);
}

#ifdef _WIN32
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
#else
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
#endif

}  // namespace quillmere
