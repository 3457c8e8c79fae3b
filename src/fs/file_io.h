// File access by UTF-8 path texts, the same on every platform.
//
// Paths are UTF-8 text as the window and the command line hold them; on Windows they
// are widened before they reach the system, elsewhere they go to the system as bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/failure.h"

namespace quillmere {

// The file layer's one exception: a failure to open, read or write a file, its cause one
// of the file kinds of failure.h (FileFailure: the operation, the path and the system's
// number for why; IsFolder, NotRegularFile, NoFreeBackupName).
class FileError : public FailureError {
 public:
  explicit FileError(FailureCause cause) : FailureError(std::move(cause)) {}
};

std::filesystem::path native_path(std::string_view utf8_path);

// True when anything (file, folder, device) exists at the path.
bool path_exists(std::string_view utf8_path) noexcept;
bool is_directory(std::string_view utf8_path) noexcept;

// True when a file (not a folder) is at the path, links followed, and may not be written:
// it has no write permission bit at all (read-only even for the superuser, who passes
// every access check), or the system refuses this process write access to it; on Windows,
// its read-only attribute is set or _waccess refuses writing. False when nothing is there.
bool is_read_only_file(std::string_view utf8_path) noexcept;

// Reads the whole file in one go. Throws FileError (also for a folder).
std::string read_file_bytes(std::string_view utf8_path);

// A file read in pieces from its start.
class FileReader {
 public:
  explicit FileReader(std::string_view utf8_path);  // throws FileError (also for a folder)
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // The size the file had when it was opened (0 when unknown); it may still change.
  std::size_t size_hint() const { return size_hint_; }
  // Up to `most` bytes; fewer only at the end of the file. Throws FileError.
  std::size_t read(char* into, std::size_t most);
  // Back to the start of the file. Throws FileError.
  void rewind();
  // Whether read_at() works here (not on Windows): several threads may then read parts of
  // the file at once.
  static bool reads_at_offsets();
  // Up to `most` bytes from `offset` on, the file's position untouched; fewer only at the
  // end of the file. Throws FileError.
  std::size_t read_at(std::uint64_t offset, char* into, std::size_t most) const;

 private:
  std::string path_;
  void* file_ = nullptr;  // Windows: the std::FILE*
  int fd_ = -1;           // elsewhere: the file descriptor
  std::size_t size_hint_ = 0;
};

// Creates or truncates the file and writes the bytes. Throws FileError.
void write_file_bytes(std::string_view utf8_path, std::string_view bytes);

// Creates the file only when nothing exists at the path and writes the bytes into it.
// Returns false (and writes nothing) when something already exists. Throws FileError.
bool create_file_exclusively(std::string_view utf8_path, std::string_view bytes);

// Temporary files are named after their target: NAME + ".quillmere-tmp-" + digits, in the
// target's folder, so that one a kill left behind can be recognised.
inline constexpr std::string_view kTemporaryMark = ".quillmere-tmp-";
bool is_temporary_file_name(std::string_view file_name) noexcept;

// A file that is replaced as a whole: the bytes go to a temporary file in the target's
// folder, which commit() renames over the target. Until then the old file stays as it
// was; a writer destroyed without commit() removes its temporary file. A link at the
// target is replaced itself, never written through. Not copyable.
class AtomicFileWriter {
 public:
  // `durable`: commit() waits until the bytes are on disk before the rename.
  explicit AtomicFileWriter(std::string_view utf8_path, bool durable = false);  // throws FileError
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void write(std::string_view bytes);  // throws FileError
  // The two one after the other, in one go where the system allows it. Throws FileError.
  void write(std::string_view first, std::string_view second);
  void commit();  // throws FileError; the temporary file is gone then

 private:
  void discard() noexcept;
  void make_named_temporary(const std::filesystem::path& folder,
                            const std::filesystem::path& name);

  std::string path_;
  std::filesystem::path temporary_;  // empty while the file has no name (Linux's O_TMPFILE)
  void* file_ = nullptr;  // Windows: the std::FILE*
  int fd_ = -1;           // elsewhere: the file descriptor
  bool durable_;
};

// Replaces the file as a whole with the bytes, durably: the old file stays as it was on
// any failure. Throws FileError.
void replace_file_atomically(std::string_view utf8_path, std::string_view bytes);

// The file the path finally names: links are followed one by one, a relative target
// taken relative to the folder of its link. The path text itself when it names no link,
// when a link cannot be read or when links lead round in circles (more than 40 of them).
// Where the system reports no links (Windows here), always the path itself.
std::string resolve_link_target(std::string_view utf8_path);

}  // namespace quillmere
