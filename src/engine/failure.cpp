// Failures as data, and their technical texts.
#include "engine/failure.h"

namespace quillmere {

namespace {

const char* kind_name(FailureKind kind) {
  switch (kind) {
    case FailureKind::cannot_open: return "cannot open";
    case FailureKind::cannot_read: return "cannot read";
    case FailureKind::cannot_create: return "cannot create";
    case FailureKind::cannot_write: return "cannot write";
    case FailureKind::cannot_create_temporary: return "cannot create a temporary file for";
    case FailureKind::cannot_replace: return "cannot replace";
    case FailureKind::is_folder: return "a folder, not a file";
    case FailureKind::output_folder_missing: return "no output folder";
    case FailureKind::copy_name_clash: return "the copy is made from another source, after";
    case FailureKind::copy_is_source: return "the copy would replace a source of the run,";
    case FailureKind::not_regular_file: return "not a regular file";
    case FailureKind::no_free_backup_name: return "no free backup name for";
    case FailureKind::invalid_pattern: return "invalid pattern";
    case FailureKind::match_limit: return "match limit exceeded";
    case FailureKind::match_failed: return "match failed";
    case FailureKind::out_of_memory: return "out of memory";
    case FailureKind::unsupported_match: return "unsupported match";
    case FailureKind::text_too_long: return "text would grow past the limit";
    case FailureKind::invalid_extended_escape: return "invalid extended escape";
    case FailureKind::template_missing_group: return "template names a missing group";
    case FailureKind::template_missing_group_name: return "template names a missing group";
    case FailureKind::template_lone_backslash: return "template ends in a lone backslash";
    case FailureKind::template_g_without_brackets: return "template has \\g without <...>";
    case FailureKind::template_g_empty: return "template has an empty \\g<>";
    case FailureKind::template_bad_escape: return "template has an invalid escape";
    case FailureKind::template_bad_placeholder: return "template has an invalid placeholder";
    case FailureKind::counter_out_of_range: return "counter past the 64-bit range";
    case FailureKind::other: return "failure";
    case FailureKind::unknown: return "unknown failure";
  }
  return "failure";
}

}  // namespace

std::string technical_text(const Failure& failure) {
  std::string text = failure.rule != 0 ? "rule " + std::to_string(failure.rule) + ": " : "";
  text += kind_name(failure.kind);
  if (!failure.subject.empty()) text += " " + failure.subject;
  if (!failure.detail.empty()) text += ": " + failure.detail;
  if (failure.number != 0) text += " (" + std::to_string(failure.number) + ")";
  switch (failure.system_error.source) {
    case SystemError::Source::c_library:
      text += " (errno " + std::to_string(failure.system_error.code) + ")";
      break;
    case SystemError::Source::windows:
      text += " (Windows error " + std::to_string(failure.system_error.code) + ")";
      break;
    case SystemError::Source::none:
      break;
  }
  return text;
}

FailureError::FailureError(Failure failure)
    : std::runtime_error(technical_text(failure)), failure_(std::move(failure)) {}

Failure failure_of(const std::exception& e) {
  if (const auto* carrier = dynamic_cast<const FailureError*>(&e)) return carrier->failure();
  return {FailureKind::other, {}, e.what(), 0};
}

}  // namespace quillmere
