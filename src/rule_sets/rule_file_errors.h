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

  // not_json: what the parser found wrong.
  enum class Syntax {
    none,
    empty,                   // nothing but white space
    unexpected_end,          // the text ends inside a value
    unexpected_token,        // found() where expected() should have come
    trailing_content,        // found() after the one top-level value
    invalid_literal,         // found() is no JSON value: a bare word, a single quote ...
    invalid_number,          // found()
    number_too_large,        // found(), a number past the range of a double (no place)
    control_character,       // a control character not escaped inside a string
    invalid_escape,          // a backslash before found() inside a string
    invalid_unicode_escape,  // \u without 4 hex digits
    lone_surrogate,          // a \u escape of half a surrogate pair
    unterminated_string,     // no closing quote before the end
    other,
  };
  // not_json: what should have come where found() stands.
  enum class Expected {
    nothing,
    value,
    member_name,
    colon,
    array_continuation,   // ',' or ']'
    object_continuation,  // ',' or '}'
  };
  // not_rule_file and rule_not_text: which part of the rule file's shape is wrong.
  enum class Shape {
    none,
    not_object,           // the document is not an object
    no_rules,             // it has no "rules" member
    rules_not_array,      // "rules" is not an array
    rule_not_object,      // element rule_index() is not an object
    rule_missing_member,  // element rule_index() has no member()
    member_not_text,      // element rule_index()'s member() is not a string (rule_not_text)
    member_invalid,       // element rule_index()'s known member() has a wrong type or value
    delete_with_replace,  // element rule_index() has "delete": true and a replace text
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
  // bracket or brace that opens the first level past the limit sits; not_json: where the
  // parser found the error. From 0, counted after a leading byte-order mark; 0 for the
  // other kinds.
  std::size_t byte_offset() const noexcept { return byte_offset_; }
  // The same place as line and column (see text_place.h; the column counts characters),
  // for not_utf8, too_deeply_nested and not_json when the error came with the file's text;
  // line 0 otherwise.
  std::size_t line() const noexcept { return line_; }
  std::size_t column() const noexcept { return column_; }
  void set_place(std::size_t line, std::size_t column);

  // not_json: what was wrong, the text found there (as the parser shows it: a control
  // character as <U+000A>) and what should have come instead.
  Syntax syntax() const noexcept { return syntax_; }
  const std::string& found() const noexcept { return found_; }
  Expected expected() const noexcept { return expected_; }
  void set_syntax(Syntax syntax, std::string found, Expected expected);

  // not_rule_file and rule_not_text: which part of the shape is wrong; the element of the
  // "rules" array, from 0, and the member ("find", "replace", "mode" ...) where that matters.
  Shape shape() const noexcept { return shape_; }
  std::size_t rule_index() const noexcept { return rule_index_; }
  const std::string& member() const noexcept { return member_; }
  void set_shape(Shape shape, std::size_t rule_index = 0, std::string member = {});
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
  std::size_t line_ = 0;
  std::size_t column_ = 0;
  Syntax syntax_ = Syntax::none;
  std::string found_;
  Expected expected_ = Expected::nothing;
  Shape shape_ = Shape::none;
  std::size_t rule_index_ = 0;
  std::string member_;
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
