// The output folder's check before copies go into it.
#include "engine/output_folder_check.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "fs/file_io.h"
#include "fs/folder_access.h"

namespace quillmere {
namespace {

SystemError system_error_of(const std::error_code& error) {
#ifdef _WIN32
  if (error.category() == std::system_category()) {
    return SystemError::of_windows_error(static_cast<unsigned long>(error.value()));
  }
#endif
  return SystemError::of_errno(error.value());
}

}  // namespace

OutputFolderState check_output_folder(std::string_view folder) {
  using Kind = OutputFolderState::Kind;
  if (!path_exists(folder)) return {Kind::missing, {}};
  if (!is_directory(folder)) return {Kind::not_a_folder, {}};
  // Something of the probe's name left behind by a crash is a file there too.
  if (const std::optional<SystemError> refusal = folder_write_refusal(folder))
    return {Kind::not_writable, *refusal};
  return {Kind::usable, {}};
}

std::optional<SystemError> create_output_folder(std::string_view folder) {
  std::error_code error;
  std::filesystem::create_directories(native_path(folder), error);
  if (error) return system_error_of(error);
  if (!is_directory(folder)) return SystemError::of_errno(ENOTDIR);
  return std::nullopt;
}

}  // namespace quillmere
