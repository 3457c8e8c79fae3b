// Failures as data, and their technical texts.
#include "engine/failure.h"

namespace quillmere {

namespace {

// Puts a space before a non-empty subject, so "cannot open" + on("a.txt") gives "cannot open
// a.txt", and an empty path leaves no trailing space.
std::string on(const std::string& subject) {
  return subject.empty() ? std::string() : " " + subject;
}

// Gives the system's number in brackets, for example " (errno 2)". A SystemError made from 0 has
// Source::none and adds nothing.
std::string system_text(const SystemError& error) {
  switch (error.source) {
    case SystemError::Source::c_library:
      return " (errno " + std::to_string(error.code) + ")";
    case SystemError::Source::windows:
      return " (Windows error " + std::to_string(error.code) + ")";
    case SystemError::Source::none:
      break;
  }
  // Reached for Source::none, and for any value outside the enumerators.
  return {};
}

// For example, code 5 with the text "bad" gives ": bad (5)".
std::string engine_text(int code, const std::string& text) {
  return ": " + text + " (" + std::to_string(code) + ")";
}

const char* operation_name(FileOperation operation) {
  switch (operation) {
    case FileOperation::open: return "cannot open";
    case FileOperation::read: return "cannot read";
    case FileOperation::create: return "cannot create";
    case FileOperation::write: return "cannot write";
    case FileOperation::create_temporary: return "cannot create a temporary file for";
    case FileOperation::replace: return "cannot replace";
  }
  // Fallback for an operation value outside the enumerators, so the switch always yields a text.
  return "cannot use";
}

const char* syntax_name(TemplateSyntax what) {
  switch (what) {
    case TemplateSyntax::lone_backslash: return "template ends in a lone backslash";
    case TemplateSyntax::g_without_brackets: return "template has \\g without <...>";
    case TemplateSyntax::g_empty: return "template has an empty \\g<>";
  }
  return "template syntax";
}

// For example, open on "a.txt" with errno 2 gives "cannot open a.txt (errno 2)".
std::string technical(const FileFailure& f) {
  return operation_name(f.operation) + on(f.path) + system_text(f.system_error);
}
std::string technical(const IsFolder& f) { return "a folder, not a file" + on(f.path); }
std::string technical(const NotRegularFile& f) { return "not a regular file" + on(f.path); }
std::string technical(const NoFreeBackupName& f) { return "no free backup name for" + on(f.path); }
std::string technical(const OutputFolderMissing& f) { return "no output folder" + on(f.folder); }
std::string technical(const CopyNameClash& f) {
  // This text does not go through on(), so empty fields still leave their separators.
  return "the copy is made from another source, after " + f.earlier_source + ": " + f.copy;
}
std::string technical(const CopyIsSource& f) {
  return "the copy would replace a source of the run, " + f.source + ": " + f.copy;
}
std::string technical(const UnencodableCharacter& f) {
  return "line " + std::to_string(f.line) + " has a character " + f.encoding +
         " cannot hold: " + f.character;
}
std::string technical(const InvalidPattern& f) {
  return "invalid pattern at " + std::to_string(f.position) + engine_text(f.code, f.engine_text);
}
std::string technical(const MatchLimit& f) {
  return "match limit exceeded" + engine_text(f.code, f.engine_text);
}
std::string technical(const MatchFailed& f) {
  return "match failed" + engine_text(f.code, f.engine_text);
}
std::string technical(const UnsupportedMatch&) { return "unsupported match"; }
std::string technical(const TextTooLong& f) {
  return "text would grow past the limit (" + std::to_string(f.limit) + ")";
}
std::string technical(const OutOfMemory&) { return "out of memory"; }
std::string technical(const InvalidExtendedEscape& f) {
  return "invalid extended escape " + f.escape;
}
std::string technical(const TemplateMissingGroup& f) {
  return "template names a missing group (" + std::to_string(f.group) + ")";
}
std::string technical(const TemplateMissingGroupName& f) {
  return "template names a missing group " + f.name;
}
std::string technical(const TemplateSyntaxError& f) { return syntax_name(f.what); }
std::string technical(const TemplateBadEscape& f) {
  return "template has an invalid escape " + f.letter;
}
std::string technical(const TemplateBadPlaceholder& f) {
  return "template has an invalid placeholder " + f.placeholder;
}
std::string technical(const CounterOutOfRange& f) {
  return "counter past the 64-bit range " + f.placeholder;
}
std::string technical(const ChineseConversionUnavailable& f) {
  return "Chinese conversion " + f.configuration + " unavailable: " + f.detail;
}
std::string technical(const OtherFailure& f) {
  // An empty text, which failure_of produces from an exception whose what() is empty, reads
  // "unknown failure".
  return f.text.empty() ? "unknown failure" : "failure: " + f.text;
}

}  // namespace

// std::visit picks the technical overload for the alternative the cause holds, so every
// FailureCause alternative needs an overload here or this does not compile. A rule adds a prefix:
// rule 3 with a MatchLimit reads "rule 3: match limit exceeded: …".
std::string technical_text(const Failure& failure) {
  const std::string rule = failure.rule ? "rule " + std::to_string(failure.rule->number) + ": " : "";
  return rule + std::visit([](const auto& cause) { return technical(cause); }, failure.cause);
}

// The base class is initialised before failure_, whatever the order of this list, so
// technical_text reads the failure before it is moved.
FailureError::FailureError(Failure failure)
    : std::runtime_error(technical_text(failure)), failure_(std::move(failure)) {}

// A FailureError yields a copy of its own Failure, rule included. Any other exception becomes
// OtherFailure with its what() and no rule.
Failure failure_of(const std::exception& e) {
  if (const auto* carrier = dynamic_cast<const FailureError*>(&e)) return carrier->failure();
  return Failure{OtherFailure{e.what()}, {}};
}

}  // namespace quillmere
