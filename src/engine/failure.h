// Why something failed, as data: what went wrong and with what. The engine and the rule
// files report failures this way; the window and the batch tool put them into words.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace quillmere {

enum class FailureKind {
  // Files. subject: the path; system_error: the system's number for why, where known.
  cannot_open,
  cannot_read,
  cannot_create,
  cannot_write,
  cannot_create_temporary,
  cannot_replace,
  is_folder,
  output_folder_missing,  // subject: the folder
  copy_name_clash,        // subject: the earlier source with that copy; detail: the copy
  copy_is_source,         // subject: the source of the run at the copy's place; detail: the copy
  not_regular_file,  // a device, a pipe or a socket
  no_free_backup_name,
  // Patterns. detail: the regex engine's own text.
  invalid_pattern,  // number: where it broke off, in characters from 0 (code: which error)
  match_limit,      // a match attempt ran past the backtracking limits (code: which one)
  match_failed,
  out_of_memory,
  unsupported_match,  // a match that ends before it starts or before the last one (\K)
  text_too_long,      // the result would pass the limit; number: the limit in bytes
  // Extended texts. subject: the escape as written.
  invalid_extended_escape,
  // Replacement templates.
  template_missing_group,       // number: the group
  template_missing_group_name,  // subject: the name
  template_lone_backslash,
  template_g_without_brackets,
  template_g_empty,
  template_bad_escape,  // subject: the letter after the backslash
  template_bad_placeholder,  // a malformed numbering placeholder; subject: it as written
  counter_out_of_range,      // a counter stepped past 64 bits; subject: its placeholder
  // Anything else; detail: the text the failure came with (empty when none).
  other,
  unknown,
};

// The system's own number for why a file operation failed: a C library error number
// (errno) or a Windows error code (GetLastError). The shells put it into words.
struct SystemError {
  enum class Source { none, c_library, windows };
  Source source = Source::none;
  long code = 0;

  // Nothing for 0, which says no more than that something failed.
  static SystemError of_errno(int number) noexcept {
    return number != 0 ? SystemError{Source::c_library, number} : SystemError{};
  }
  static SystemError of_windows_error(unsigned long code) noexcept {
    return code != 0 ? SystemError{Source::windows, static_cast<long>(code)} : SystemError{};
  }

  friend bool operator==(const SystemError&, const SystemError&) = default;
};

struct Failure {
  FailureKind kind = FailureKind::unknown;
  std::string subject;
  std::string detail;
  long long number = 0;
  SystemError system_error = {};  // for the file kinds
  // A failure of one rule (its pattern, its template or its escapes): the rule's number in
  // the rule set, from 1, and its find text as written; 0 and empty for any other failure.
  std::size_t rule = 0;
  std::string rule_find = {};
  int code = 0;  // invalid_pattern, match_limit, match_failed: the regex engine's error code

  friend bool operator==(const Failure&, const Failure&) = default;
};

// The base of the exceptions that carry a Failure. what() is a short technical text for
// logs; the words a user reads come from the shells.
class FailureError : public std::runtime_error {
 public:
  explicit FailureError(Failure failure);
  const Failure& failure() const noexcept { return failure_; }

 private:
  Failure failure_;
};

// A short technical text: the kind's name, then subject, detail and number where set.
std::string technical_text(const Failure& failure);

// The failure an exception stands for: its own when it carries one, else `other` with
// its what().
Failure failure_of(const std::exception& e);

}  // namespace quillmere
