// Files replaced as a whole on Windows: a named temporary file, MoveFileExW over the target.
#include <cerrno>
#include <cstdio>
#include <string>

#include <io.h>
#include <windows.h>

#include "fs/file_io.h"
#include "fs/file_io_detail.h"

namespace quillmere {

using fs_detail::fail;

// The temporary file goes in the target's own folder, so the final MoveFileExW is a rename within
// one volume rather than a copy.
AtomicFileWriter::AtomicFileWriter(std::string_view utf8_path, bool durable)
    : path_(utf8_path), durable_(durable) {
  const std::filesystem::path target = native_path(utf8_path);
  std::filesystem::path folder = target.parent_path();
  // A bare name such as "notes.txt" has an empty parent, so its temporary file goes in the current
  // folder.
  if (folder.empty()) folder = ".";
  make_named_temporary(folder, target.filename());
}

// NAME.quillmere-tmp-DIGITS, created anew, in `folder`.
void AtomicFileWriter::make_named_temporary(const std::filesystem::path& folder,
                                            const std::filesystem::path& name) {
  const std::string_view utf8_path = path_;
  // A name that already exists (EEXIST) just moves on to the next number. Any other error throws
  // at once. After 100 taken names the constructor gives up.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string mark = std::string(kTemporaryMark) +
                             std::to_string(fs_detail::next_temporary_number() % 1000000000);
    temporary_ = folder / (name.native() + native_path(mark).native());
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
  // No single system error explains a hundred taken names, so the cause carries none.
  throw FileError(FileFailure{FileOperation::create_temporary, std::string(utf8_path), {}});
}

void AtomicFileWriter::commit() {
  std::FILE* f = static_cast<std::FILE*>(file_);
  // Only the first failure's errno is kept. A failed fclose counts only when the flush and the
  // optional _commit both succeeded.
  bool ok = std::fflush(f) == 0;
  if (durable_) ok = ok && _commit(_fileno(f)) == 0;
  int err = ok ? 0 : errno;
  // Cleared before fclose, so that discard() cannot close the same stream a second time.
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
  if (!MoveFileExW(temporary_.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // Read before discard(), whose own system calls could overwrite the thread's last error.
    const DWORD code = GetLastError();
    discard();
    throw FileError(
        FileFailure{FileOperation::replace, path_, SystemError::of_windows_error(code)});
  }
  // The temporary name now belongs to the target, so discard() must no longer remove it.
  temporary_.clear();
}

// Both fields are cleared here, so a second call does nothing. The error_code form of remove keeps
// the noexcept promise.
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
    // After a short write the temporary file is gone and the writer holds nothing, so no further
    // write or commit can succeed.
    discard();
    fs_detail::fail(FileOperation::write, path_, err);
  }
}

// Two plain writes here; the stream is unbuffered, so each goes straight to the system.
void AtomicFileWriter::write(std::string_view first, std::string_view second) {
  write(first);
  write(second);
}

}  // namespace quillmere
