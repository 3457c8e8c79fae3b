// Files replaced as a whole on POSIX systems: on Linux an unnamed file in the target's
// folder where the file system allows it, else a named temporary file; rename over the
// target.
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fs/file_io.h"
#include "fs/file_io_detail.h"

namespace quillmere {

using fs_detail::fail;

namespace {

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
    const std::string mark = std::string(kTemporaryMark) +
                             std::to_string(fs_detail::next_temporary_number() % 1000000000);
    temporary_ = folder / (name.native() + native_path(mark).native());
#ifdef QUILLMERE_UNNAMED_TEMPORARY
    if (file_) {  // the unnamed file, to be replaced under a name of its own
      if (link_unnamed(fileno(static_cast<std::FILE*>(file_)), temporary_)) return;
      if (errno != EEXIST) {
        const int err = errno;
        temporary_.clear();
        fail(FileOperation::create_temporary, utf8_path, err);
      }
      continue;
    }
#endif
    std::FILE* f = fs_detail::create_new_file(temporary_);
    if (f) {
      file_ = f;
      // Callers write in large pieces: no second buffer in between.
      std::setvbuf(f, nullptr, _IONBF, 0);
      return;
    }
    if (errno != EEXIST) fail(FileOperation::create_temporary, utf8_path, errno);
  }
  temporary_.clear();
  throw FileError(FileFailure{FileOperation::create_temporary, std::string(utf8_path), {}});
}

void AtomicFileWriter::commit() {
  std::FILE* f = static_cast<std::FILE*>(file_);
  bool ok = std::fflush(f) == 0;
  if (durable_) ok = ok && fsync(fileno(f)) == 0;
  // A file that is replaced keeps its permissions.
  struct stat old {};
  const bool replaces = ok && stat(native_path(path_).c_str(), &old) == 0;
  if (replaces && S_ISREG(old.st_mode)) fchmod(fileno(f), old.st_mode & 07777);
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
        fail(FileOperation::write, path_, err);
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
    fail(FileOperation::write, path_, err);
  }
  const std::filesystem::path target = native_path(path_);
  if (std::rename(temporary_.c_str(), target.c_str()) != 0) {
    err = errno;
    discard();
    fail(FileOperation::replace, path_, err);
  }
  temporary_.clear();
}

}  // namespace quillmere
