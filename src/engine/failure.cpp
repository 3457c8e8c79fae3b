// Failures as data, and their technical texts.
#include "engine/failure.h"

#include <cerrno>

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

SystemReason reason_of_errno(int err) noexcept {
  switch (err) {
    case EACCES:
    case EPERM:
      return SystemReason::access_denied;
    case EROFS:
      return SystemReason::read_only;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return SystemReason::no_space;
    case ENOENT:
    case ENOTDIR:
      return SystemReason::not_found;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
      return SystemReason::in_use;
    case EMFILE:
    case ENFILE:
      return SystemReason::too_many_open_files;
    case ENAMETOOLONG:
      return SystemReason::name_too_long;
    case EEXIST:
      return SystemReason::already_exists;
    default:
      return SystemReason::unknown;
  }
}

SystemReason reason_of_windows_error(unsigned long code) noexcept {
  switch (code) {
    case 5:  // ERROR_ACCESS_DENIED
      return SystemReason::access_denied;
    case 19:  // ERROR_WRITE_PROTECT
      return SystemReason::read_only;
    case 39:   // ERROR_HANDLE_DISK_FULL
    case 112:  // ERROR_DISK_FULL
      return SystemReason::no_space;
    case 2:  // ERROR_FILE_NOT_FOUND
    case 3:  // ERROR_PATH_NOT_FOUND
      return SystemReason::not_found;
    case 32:  // ERROR_SHARING_VIOLATION
    case 33:  // ERROR_LOCK_VIOLATION
      return SystemReason::in_use;
    case 4:  // ERROR_TOO_MANY_OPEN_FILES
      return SystemReason::too_many_open_files;
    case 206:  // ERROR_FILENAME_EXCED_RANGE
      return SystemReason::name_too_long;
    case 80:   // ERROR_FILE_EXISTS
    case 183:  // ERROR_ALREADY_EXISTS
      return SystemReason::already_exists;
    default:
      return SystemReason::unknown;
  }
}

std::string technical_text(const Failure& failure) {
  std::string text = failure.rule != 0 ? "rule " + std::to_string(failure.rule) + ": " : "";
  text += kind_name(failure.kind);
  if (!failure.subject.empty()) text += " " + failure.subject;
  if (!failure.detail.empty()) text += ": " + failure.detail;
  if (failure.number != 0) text += " (" + std::to_string(failure.number) + ")";
  return text;
}

FailureError::FailureError(Failure failure)
    : std::runtime_error(technical_text(failure)), failure_(std::move(failure)) {}

Failure failure_of(const std::exception& e) {
  if (const auto* carrier = dynamic_cast<const FailureError*>(&e)) return carrier->failure();
  return {FailureKind::other, {}, e.what(), 0};
}

}  // namespace quillmere
