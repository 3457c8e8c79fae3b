// What goes wrong reading and writing rule files, as data: each problem a small struct of
// what its words need, and RuleFileError, the one exception the rule files throw.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "engine/failure.h"

namespace quillmere {

// A place in a rule file's text: the byte from 0, counted after a leading byte-order mark,
// and the same place as a person counts it (see text_place.h: from 1, the column in
// characters).
struct RuleFilePlace {
  std::size_t byte_offset = 0;
  std::size_t line = 1;
  std::size_t column = 1;
  friend bool operator==(const RuleFilePlace&, const RuleFilePlace&) = default;
};

// The file could not be read.
struct RuleFileUnreadable {
  Failure failure;  // the file error; its subject is the path
};

// The text is not strict UTF-8: where the first byte that breaks it sits.
struct RuleFileNotUtf8 {
  RuleFilePlace at;
};

// Arrays and objects nest deeper than `limit` (kJsonNestingLimit): where the bracket or
// brace sits that opens the first level too many.
struct RuleFileTooDeeplyNested {
  RuleFilePlace at;
  int limit = 0;
};

// What the JSON parser found wrong.
enum class JsonSyntax {
  empty,                   // nothing but white space
  unexpected_end,          // the text ends inside a value
  unexpected_token,        // `found` where `expected` should have come
  trailing_content,        // `found` after the one top-level value
  invalid_literal,         // `found` is no JSON value: a bare word, a single quote ...
  invalid_number,          // `found`
  number_too_large,        // `found`, a number past the range of a double (no place)
  control_character,       // a control character not escaped inside a string
  invalid_escape,          // a backslash before `found` inside a string
  invalid_unicode_escape,  // \u without 4 hex digits
  lone_surrogate,          // a \u escape of half a surrogate pair
  unterminated_string,     // no closing quote before the end
  other,                   // a message of the parser this reader does not know
};

// What should have come where the parser stopped.
enum class JsonExpected {
  nothing,
  value,
  member_name,
  colon,
  array_continuation,   // ',' or ']'
  object_continuation,  // ',' or '}'
};

// The text is not JSON.
struct RuleFileNotJson {
  JsonSyntax syntax = JsonSyntax::other;
  std::string found;  // the text found there, a control character shown as U+000A
  JsonExpected expected = JsonExpected::nothing;
  // Where the parser found the error; nothing for number_too_large, which it gives no
  // place for.
  std::optional<RuleFilePlace> at;
};

// Which part of a rule file's shape is wrong.
enum class RuleFileShape {
  not_object,           // the document is not an object
  no_rules,             // it has no "rules" member
  rules_not_array,      // "rules" is not an array
  rule_not_object,      // element `rule_index` is not an object
  rule_missing_member,  // element `rule_index` has no `member`
  member_not_text,      // element `rule_index`'s `member` is not a string (text_rules only)
};

enum class RuleMember { find, replace };

// JSON, but not of the shape the strictness asks for.
struct RuleFileWrongShape {
  RuleFileShape what = RuleFileShape::not_object;
  std::size_t rule_index = 0;            // the element of the "rules" array, from 0
  RuleMember member = RuleMember::find;  // for rule_missing_member and member_not_text
};

// A rule's known member of the wrong type or value ("mode": "regex", "enabled": "no",
// "convert": "x2y"), "delete": true beside a replace text that is not empty (`member` is
// "delete" then), or a member a conversion rule cannot have ("find", "mode", ...) beside
// its "convert" (`member` is that one then).
struct RuleFileBadMember {
  std::size_t rule_index = 0;  // the element of the "rules" array, from 0
  std::string member;
  bool delete_with_replace = false;
  bool beside_convert = false;
};

// A text to be written into a rule file or the record is not valid UTF-8 (nothing is
// written then): where the first byte that breaks it sits in that text, from 0.
struct RuleTextNotUtf8 {
  std::size_t byte_offset = 0;
};

// ---- Spreadsheet rule files (.csv and .tsv, see rule_sheet.h).

// The bytes are neither UTF-8 (with or without a byte-order mark) nor GBK.
struct RuleSheetNotText {};

// The columns a spreadsheet rule file can have, one for each member of a rule.
enum class RuleSheetColumn {
  find,
  replace,
  enabled,
  mode,
  match_case,
  whole_word,
  deletes,
  comment
};

// What is wrong at a cell.
enum class RuleSheetFault {
  unclosed_quote,       // a quoted cell has no closing quote before the end of the file
  text_after_quote,     // `found` follows a quoted cell's closing quote
  not_yes_no,           // a yes/no column holds `found`
  unknown_mode,         // the mode column holds `found`
  delete_with_replace,  // the delete column says yes beside a replace text that is not empty
  duplicate_column,     // the header names the column `found` a second time
  no_find_column,       // the header names no find column (`column` is 0 then)
};

// A cell of a spreadsheet rule file that cannot be read as its column asks.
struct RuleSheetBadCell {
  RuleSheetFault fault = RuleSheetFault::not_yes_no;
  std::size_t row = 1;     // the spreadsheet's row, from 1, a header row counted
  std::size_t column = 1;  // from 1
  // The column the cell belongs to, when it belongs to a known one.
  std::optional<RuleSheetColumn> column_of = std::nullopt;
  std::string found = {};
};

// ---- Why an edit of a rule file was not made (nothing was written); the error's path
// names the file.

// The rule file may not be written (see is_read_only_file).
struct RuleFileReadOnly {};

// The rule file changed since the window last read or wrote it, and the edit (a delete by
// position) could not tell where its rule is in it.
struct RuleFileChanged {};

// The backup that must come before a write was not made.
enum class RuleFileBackupOf {
  broken_default_file,    // the default rule file that failed to load at start-up
  rules_before_emptying,  // the rules an empty list was about to write over (`count`)
  changed_file,           // a file another writer changed, before the list goes in
  imported_file,          // an imported file, before its rewrite into the full form
};
struct RuleFileBackupFailed {
  RuleFileBackupOf of = RuleFileBackupOf::broken_default_file;
  Failure cause;          // why the backup could not be written
  std::size_t count = 0;  // rules_before_emptying: the elements of the file's "rules" array
};

using RuleFileProblem =
    std::variant<RuleFileUnreadable, RuleFileNotUtf8, RuleFileTooDeeplyNested, RuleFileNotJson,
                 RuleFileWrongShape, RuleFileBadMember, RuleSheetNotText, RuleSheetBadCell,
                 RuleTextNotUtf8, RuleFileReadOnly, RuleFileChanged, RuleFileBackupFailed>;

// Why a rule file did not load, a text could not be written into one, or an edit of one
// was not made: the one exception of the rule files. what() is a short technical
// description, not for users; src/messages has the words.
class RuleFileError : public std::runtime_error {
 public:
  // `detail`, when given, ends what(): the file error's or the parser's own text.
  explicit RuleFileError(RuleFileProblem problem, const std::string& detail = {});
  // With the path of the file it is about.
  static RuleFileError about(std::string path, RuleFileProblem problem,
                             const std::string& detail = {});

  const RuleFileProblem& problem() const noexcept { return problem_; }
  template <typename Problem>
  bool is() const noexcept {
    return std::holds_alternative<Problem>(problem_);
  }

  // The rule file the problem is in, when the error came from reading one (load_rule_file
  // and read_rule_file) or from an edit; empty when the bytes were handed in or a text was
  // to be written.
  const std::string& path() const noexcept { return path_; }
  void set_path(std::string path) { path_ = std::move(path); }

 private:
  RuleFileProblem problem_;
  std::string path_;
};

}  // namespace quillmere
