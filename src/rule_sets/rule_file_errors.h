// What goes wrong reading and writing rule files, as data: the shells put it in words.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/failure.h"

namespace quillmere {

// Why a rule file did not load. what() is a short technical description, not for users.
class RuleFileError : public std::runtime_error {
 public:
  enum class Kind {
    unreadable,         // the file could not be read
    not_utf8,           // the text is not strict UTF-8
    not_json,           // the text is not JSON
    not_rule_file,      // JSON, but not of the shape the strictness asks for
    rule_not_text,      // a "find" or "replace" that is not a JSON string, where one must be
    too_deeply_nested,  // arrays and objects nested deeper than nesting_limit()
  };

  RuleFileError(Kind kind, std::string detail, std::size_t byte_offset = 0, int nesting_limit = 0);

  Kind kind() const noexcept { return kind_; }
  // unreadable: the technical text of the file error; not_json: the parser's own
  // description; empty for the other kinds.
  const std::string& detail() const noexcept { return detail_; }
  // unreadable: what went wrong with the file.
  const Failure& file_failure() const noexcept { return file_failure_; }
  void set_file_failure(Failure failure) { file_failure_ = std::move(failure); }
  // not_utf8: where the first byte that breaks UTF-8 sits; too_deeply_nested: where the
  // bracket or brace that opens the first level past the limit sits. From 0, counted after
  // a leading byte-order mark; 0 for the other kinds.
  std::size_t byte_offset() const noexcept { return byte_offset_; }
  // too_deeply_nested: the deepest nesting allowed (kJsonNestingLimit); 0 for the other kinds.
  int nesting_limit() const noexcept { return nesting_limit_; }

  // The file the bytes came from and the bytes as read (every kind but unreadable);
  // both empty when the bytes were handed in rather than read.
  const std::string& path() const noexcept { return path_; }
  const std::string& file_bytes() const noexcept { return file_bytes_; }
  void set_file(std::string path, std::string file_bytes);

 private:
  Kind kind_;
  std::string detail_;
  std::size_t byte_offset_;
  int nesting_limit_;
  std::string path_;
  std::string file_bytes_;
  Failure file_failure_;
};

// A text to be written into a rule file or the record is not valid UTF-8; nothing is
// written then.
class RuleFormError : public std::runtime_error {
 public:
  explicit RuleFormError(std::size_t byte_offset);
  // Where the first byte that breaks UTF-8 sits in that text, from 0.
  std::size_t byte_offset() const noexcept { return byte_offset_; }

 private:
  std::size_t byte_offset_;
};

}  // namespace quillmere
