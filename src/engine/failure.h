// Why something failed, as data: each kind of failure a small struct of what its words
// need, the rule a failure belongs to, and FailureError, the one exception the engine
// throws. The window and the batch tool put failures into words (src/messages).
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace quillmere {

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

// ---- Files. A path is UTF-8 text; empty where the words name the file already.

enum class FileOperation { open, read, create, write, create_temporary, replace };

// The system refused a file operation, or it went wrong: which one, on what path, and
// the system's number for why (none where it gave none).
struct FileFailure {
  FileOperation operation = FileOperation::open;
  std::string path;
  SystemError system_error;
  friend bool operator==(const FileFailure&, const FileFailure&) = default;
};

// A folder where a file was to be read.
struct IsFolder {
  std::string path;
  friend bool operator==(const IsFolder&, const IsFolder&) = default;
};

// A device, a pipe or a socket where a file was to be read.
struct NotRegularFile {
  std::string path;
  friend bool operator==(const NotRegularFile&, const NotRegularFile&) = default;
};

// Every backup name beside `path` is taken.
struct NoFreeBackupName {
  std::string path;
  friend bool operator==(const NoFreeBackupName&, const NoFreeBackupName&) = default;
};

// The run's output folder is not there.
struct OutputFolderMissing {
  std::string folder;
  friend bool operator==(const OutputFolderMissing&, const OutputFolderMissing&) = default;
};

// The copy's name is taken by the copy of an earlier source of the run.
struct CopyNameClash {
  std::string copy;
  std::string earlier_source;
  friend bool operator==(const CopyNameClash&, const CopyNameClash&) = default;
};

// The copy would be written over `source`, a source of the run at the copy's place.
struct CopyIsSource {
  std::string copy;
  std::string source;
  friend bool operator==(const CopyIsSource&, const CopyIsSource&) = default;
};

// ---- Output copies.

// A character the copy's encoding has no form for: the first such, as UTF-8, on its line
// of the text written (from 1), and the encoding's label ("GBK").
struct UnencodableCharacter {
  std::size_t line = 0;
  std::string character;
  std::string encoding;
  friend bool operator==(const UnencodableCharacter&, const UnencodableCharacter&) = default;
};

// ---- Patterns. `engine_text` is the regex engine's own text for its error `code`.

// The pattern does not compile: where it broke off, in characters from 0.
struct InvalidPattern {
  std::size_t position = 0;
  int code = 0;
  std::string engine_text;
  friend bool operator==(const InvalidPattern&, const InvalidPattern&) = default;
};

// A match attempt ran past one of the backtracking limits (`code` says which).
struct MatchLimit {
  int code = 0;
  std::string engine_text;
  friend bool operator==(const MatchLimit&, const MatchLimit&) = default;
};

// A match attempt failed for another reason.
struct MatchFailed {
  int code = 0;
  std::string engine_text;
  friend bool operator==(const MatchFailed&, const MatchFailed&) = default;
};

// A match that ends before it starts or before the last one (\K).
struct UnsupportedMatch {
  friend bool operator==(const UnsupportedMatch&, const UnsupportedMatch&) = default;
};

// The replaced text would pass `limit` bytes.
struct TextTooLong {
  std::size_t limit = 0;
  friend bool operator==(const TextTooLong&, const TextTooLong&) = default;
};

struct OutOfMemory {
  friend bool operator==(const OutOfMemory&, const OutOfMemory&) = default;
};

// ---- Extended texts: the escape as written ("\q").
struct InvalidExtendedEscape {
  std::string escape;
  friend bool operator==(const InvalidExtendedEscape&, const InvalidExtendedEscape&) = default;
};

// ---- Replacement templates.

// \N or \g<N> names a group the pattern does not have.
struct TemplateMissingGroup {
  int group = 0;
  friend bool operator==(const TemplateMissingGroup&, const TemplateMissingGroup&) = default;
};

// \g<name> names a group the pattern does not have.
struct TemplateMissingGroupName {
  std::string name;
  friend bool operator==(const TemplateMissingGroupName&,
                         const TemplateMissingGroupName&) = default;
};

// What else is wrong in a template, with nothing more to say.
enum class TemplateSyntax {
  lone_backslash,      // a backslash at the end
  g_without_brackets,  // \g not followed by <...>
  g_empty,             // \g<>
};
struct TemplateSyntaxError {
  TemplateSyntax what = TemplateSyntax::lone_backslash;
  friend bool operator==(const TemplateSyntaxError&, const TemplateSyntaxError&) = default;
};

// A backslash before `letter`, which stands for nothing.
struct TemplateBadEscape {
  std::string letter;
  friend bool operator==(const TemplateBadEscape&, const TemplateBadEscape&) = default;
};

// A malformed numbering placeholder, as written.
struct TemplateBadPlaceholder {
  std::string placeholder;
  friend bool operator==(const TemplateBadPlaceholder&, const TemplateBadPlaceholder&) = default;
};

// A counter stepped past 64 bits: its placeholder as written.
struct CounterOutOfRange {
  std::string placeholder;
  friend bool operator==(const CounterOutOfRange&, const CounterOutOfRange&) = default;
};

// ---- Chinese conversion: the configuration (its name, "t2s") could not be loaded from
// the conversion data; `detail` is the conversion library's own text.
struct ChineseConversionUnavailable {
  std::string configuration;
  std::string detail;
  friend bool operator==(const ChineseConversionUnavailable&,
                         const ChineseConversionUnavailable&) = default;
};

// ---- Anything else: the text it came with; empty when nothing is known.
struct OtherFailure {
  std::string text;
  friend bool operator==(const OtherFailure&, const OtherFailure&) = default;
};

using FailureCause =
    std::variant<OtherFailure, FileFailure, IsFolder, NotRegularFile, NoFreeBackupName,
                 OutputFolderMissing, CopyNameClash, CopyIsSource, UnencodableCharacter,
                 InvalidPattern, MatchLimit, MatchFailed, UnsupportedMatch, TextTooLong,
                 OutOfMemory, InvalidExtendedEscape, TemplateMissingGroup, TemplateMissingGroupName,
                 TemplateSyntaxError, TemplateBadEscape, TemplateBadPlaceholder, CounterOutOfRange,
                 ChineseConversionUnavailable>;

// The rule a failure belongs to: its number in the rule set, from 1, and its find text as
// written.
struct FailingRule {
  std::size_t number = 0;
  std::string find;
  friend bool operator==(const FailingRule&, const FailingRule&) = default;
};

// A failure: what went wrong, and the rule it belongs to when it is a failure of one rule
// (its pattern, its template or its escapes).
struct Failure {
  FailureCause cause;
  std::optional<FailingRule> rule;

  template <typename Cause>
  bool is() const noexcept {
    return std::holds_alternative<Cause>(cause);
  }
  template <typename Cause>
  const Cause* get() const noexcept {
    return std::get_if<Cause>(&cause);
  }

  friend bool operator==(const Failure&, const Failure&) = default;
};

// The one exception the engine throws for a failure it knows. what() is a short technical
// text for logs; the words a user reads come from src/messages.
class FailureError : public std::runtime_error {
 public:
  explicit FailureError(Failure failure);
  explicit FailureError(FailureCause cause) : FailureError(Failure{std::move(cause), {}}) {}
  const Failure& failure() const noexcept { return failure_; }

 private:
  Failure failure_;
};

// A short technical text: the rule, the kind of failure and what it names.
std::string technical_text(const Failure& failure);

// The failure an exception stands for: its own when it carries one, else OtherFailure with
// its what().
Failure failure_of(const std::exception& e);

}  // namespace quillmere
