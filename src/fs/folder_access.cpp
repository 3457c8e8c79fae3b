// Folders a run writes into.
#include "fs/folder_access.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

#include "fs/file_io.h"

namespace quillmere {

std::optional<SystemError> folder_write_refusal(std::string_view utf8_folder) {
  std::string probe(utf8_folder);
  // A folder text that already ends in '/' or '\\' gets no second separator; an empty one gets
  // none either, so the probe becomes the bare name, relative to the working directory.
  if (!probe.empty() && probe.back() != '/' && probe.back() != '\\') probe += '/';
  probe += "quillmere-write-check";
  try {
    AtomicFileWriter writer(probe);  // never committed: its temporary file goes with it
    return std::nullopt;
  } catch (const FileError& e) {
    // A FileError whose cause is not a FileFailure carries no system number, so the refusal is an
    // empty SystemError.
    if (const auto* failure = std::get_if<FileFailure>(&e.failure().cause))
      return failure->system_error;
    return SystemError{};
  }
}

void make_folders(std::string_view utf8_folder) {
  std::error_code ec;
  std::filesystem::create_directories(native_path(utf8_folder), ec);
  // is_directory catches a path that exists but is not a folder even when ec is clear; the failure
  // then carries an empty SystemError.
  if (ec || !is_directory(utf8_folder)) {
    SystemError reason;
    if (ec) {
#ifdef _WIN32
      // On Windows the error_code is read as a Windows error number only when it comes from the
      // system category; any other category is read as an errno value.
      reason = ec.category() == std::system_category()
                   ? SystemError::of_windows_error(static_cast<unsigned long>(ec.value()))
                   : SystemError::of_errno(ec.value());
#else
      reason = SystemError::of_errno(ec.value());
#endif
    }
    throw FileError(FileFailure{FileOperation::create, std::string(utf8_folder), reason});
  }
}

}  // namespace quillmere
