// Why an edit of a rule file was not made, as data: the shells put it in words.
//
// Besides these, an edit lets through the errors of what it calls: RuleFileError (the file
// did not load for the edit), FileError (it could not be read or replaced) and
// RuleFormError (a text to be written is not UTF-8).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "fs/file_io.h"

namespace quillmere {

// The rule file may not be written (see is_read_only_file): nothing was written.
class RuleFileReadOnlyError : public std::runtime_error {
 public:
  explicit RuleFileReadOnlyError(std::string path)
      : std::runtime_error("read-only rule file: " + path), path_(std::move(path)) {}
  const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

// The rule file changed since this window last read or wrote it, and the edit (a delete
// by position) could not tell where its rule is in it: nothing was written.
class RuleFileChangedError : public std::runtime_error {
 public:
  explicit RuleFileChangedError(std::string path)
      : std::runtime_error("rule file changed by another writer: " + path), path_(std::move(path)) {}
  const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

// The backup that must come before a write was not made: nothing was written.
class RuleFileBackupError : public std::runtime_error {
 public:
  enum class Of {
    broken_default_file,    // the default rule file that failed to load at start-up
    rules_before_emptying,  // the rules an empty list was about to write over (count())
    changed_file,           // a file another writer changed, before the list goes in
    imported_file,          // an imported file, before its rewrite into the full form
  };
  RuleFileBackupError(Of of, FileError cause, std::size_t count = 0)
      : std::runtime_error(std::string("backup failed: ") + cause.what()),
        of_(of),
        cause_(std::move(cause)),
        count_(count) {}
  Of of() const noexcept { return of_; }
  // Why the backup could not be written.
  const FileError& cause() const noexcept { return cause_; }
  // rules_before_emptying: the number of elements of the file's "rules" array.
  std::size_t count() const noexcept { return count_; }

 private:
  Of of_;
  FileError cause_;
  std::size_t count_;
};

}  // namespace quillmere
