// Files replaced as a whole on POSIX systems: on Linux an unnamed file in the target's
// folder where the file system allows it, else a named temporary file; rename over the
// target. The file is written through its descriptor alone: no stream in between, and no
// system call a run over thousands of files would pay for each one without need.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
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

// What is at a copy's path, links followed.
struct Target {
  bool present = false;  // anything
  bool regular = false;  // a regular file
};

// A file that is replaced keeps its permissions: the file at fd takes those of the regular
// file at the path.
Target keep_permissions(int fd, const std::filesystem::path& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) != 0) return {};
  if (!S_ISREG(old.st_mode)) return {true, false};
  fchmod(fd, old.st_mode & 07777);
  return {true, true};
}

// Puts the file at `from` in the place of the regular file at `to`: the two trade names at
// once, and the old file, now under the temporary name, is removed. The name `to` names
// the old copy or the new one, whole, at every moment, as with a rename over it; a kill
// between the two steps leaves the old copy under the temporary name, as a kill before a
// rename leaves the new one there. On ext4 this costs about half of a rename over the old
// file when several files of one folder are replaced at once: such a rename writes the new
// file out and frees the old one while it holds the folder's lock, where the exchange does
// neither and the removal frees the old file after letting go of it. Returns false when the
// names could not be traded, or the old file could not be removed and the names were traded
// back: nothing changed then.
bool exchange_into(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_EXCHANGE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0) return false;
  if (unlink(from.c_str()) == 0) return true;
  // Should the names not trade back either, the new copy is in place and the old one stays
  // under the temporary name.
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0;
#else
  (void)from;
  (void)to;
  return false;
#endif
}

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
  if (can_name_unnamed_files()) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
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
    if (fd_ >= 0) {  // the unnamed file, to be replaced under a name of its own
      if (link_unnamed(fd_, temporary_)) return;
      if (errno != EEXIST) {
        const int err = errno;
        temporary_.clear();
        fail(FileOperation::create_temporary, utf8_path, err);
      }
      continue;
    }
#endif
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    if (errno != EEXIST) {
      const int err = errno;
      temporary_.clear();
      fail(FileOperation::create_temporary, utf8_path, err);
    }
  }
  temporary_.clear();
  throw FileError(FileFailure{FileOperation::create_temporary, std::string(utf8_path), {}});
}

void AtomicFileWriter::discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
    temporary_.clear();
  }
}

void AtomicFileWriter::write(std::string_view bytes) {
  write(bytes, {});
}

// A write may take fewer bytes than it was given (a signal, a full disk): the rest goes
// again, until the system says why it takes none.
void AtomicFileWriter::write(std::string_view first, std::string_view second) {
  while (!first.empty() || !second.empty()) {
    iovec parts[2] = {{const_cast<char*>(first.data()), first.size()},
                      {const_cast<char*>(second.data()), second.size()}};
    const ssize_t n = first.empty() ? ::write(fd_, second.data(), second.size())
                                    : ::writev(fd_, parts, second.empty() ? 1 : 2);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      discard();
      fail(FileOperation::write, path_, err);
    }
    size_t taken = static_cast<size_t>(n);
    const size_t from_first = std::min(taken, first.size());
    first.remove_prefix(from_first);
    second.remove_prefix(taken - from_first);
  }
}

void AtomicFileWriter::commit() {
  bool ok = !durable_ || fsync(fd_) == 0;
  int err = ok ? 0 : errno;
  const std::filesystem::path target = native_path(path_);
  Target there;
#ifdef QUILLMERE_UNNAMED_TEMPORARY
  if (ok && temporary_.empty()) {
    // The unnamed file takes the target's name at once when there is nothing there yet;
    // over something that is there, it gets a temporary name to be renamed from. (The
    // target is looked at first rather than linked to blindly: a link that fails has
    // waited for the folder's lock, which the other converters of a run in the same folder
    // take in turn.)
    there = keep_permissions(fd_, target);
    if (!there.present && link_unnamed(fd_, target)) {
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) {  // the copy is in place; only closing failed
        err = errno;
        std::error_code ec;
        std::filesystem::remove(target, ec);
        fail(FileOperation::write, path_, err);
      }
      return;
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    make_named_temporary(folder, target.filename());  // on failure, discard() closes the file
  } else if (ok) {
    there = keep_permissions(fd_, target);
  }
#else
  if (ok) there = keep_permissions(fd_, target);
#endif
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    discard();
    fail(FileOperation::write, path_, err);
  }
  // A copy (not a durable file, whose replacement stays a plain rename) over a regular file
  // takes its place by an exchange where the file system has one; otherwise, or when that
  // fails (nothing changed then), the rename does it and says what went wrong.
  if (there.regular && !durable_ && exchange_into(temporary_, target)) {
    temporary_.clear();
    return;
  }
  if (std::rename(temporary_.c_str(), target.c_str()) != 0) {
    err = errno;
    discard();
    fail(FileOperation::replace, path_, err);
  }
  temporary_.clear();
}

}  // namespace quillmere
