// File access by UTF-8 path texts, the same on every platform.
//
// Paths are UTF-8 text as the window and the command line hold them; on Windows they
// are widened before they reach the system, elsewhere they go to the system as bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/failure.h"

namespace quillmere {

// A failure to open, read or write a file: the operation, the path and the system's text.
class FileError : public FailureError {
 public:
  FileError(FailureKind kind, std::string_view path, std::string system_text = {},
            long long code = 0)
      : FailureError({kind, std::string(path), std::move(system_text), code}) {}
};

std::filesystem::path native_path(std::string_view utf8_path);

// True when anything (file, folder, device) exists at the path.
bool path_exists(std::string_view utf8_path) noexcept;
bool is_directory(std::string_view utf8_path) noexcept;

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

 private:
  std::string path_;
  void* file_ = nullptr;  // std::FILE*
  std::size_t size_hint_ = 0;
};

// Creates or truncates the file and writes the bytes. Throws FileError.
void write_file_bytes(std::string_view utf8_path, std::string_view bytes);

// Creates the file only when nothing exists at the path and writes the bytes into it.
// Returns false (and writes nothing) when something already exists. Throws FileError.
bool create_file_exclusively(std::string_view utf8_path, std::string_view bytes);

// Replaces the file as a whole: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then renamed over the target. A failure at any point
// leaves the old file as it was. Throws FileError.
void replace_file_atomically(std::string_view utf8_path, std::string_view bytes);

// A sink that writes a file in pieces; the file is created or truncated on open.
class FileWriter {
 public:
  explicit FileWriter(std::string_view utf8_path);  // throws FileError
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void write(std::string_view bytes);  // throws FileError
  void close();                        // flushes; throws FileError

 private:
  std::string path_;
  void* file_ = nullptr;  // std::FILE*
};

}  // namespace quillmere
