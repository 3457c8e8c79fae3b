// The output folder's check before copies go into it.
#include "engine/output_folder_check.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "fs/file_io.h"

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

int process_number() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

}  // namespace

OutputFolderState check_output_folder(std::string_view folder) {
  using Kind = OutputFolderState::Kind;
  if (!path_exists(folder)) return {Kind::missing, {}};
  if (!is_directory(folder)) return {Kind::not_a_folder, {}};
  const std::filesystem::path probe =
      native_path(folder) / native_path("quillmere-output-check" + std::string(kTemporaryMark) +
                                        std::to_string(process_number()));
  const std::u8string probe_text = probe.u8string();
  const std::string probe_path(probe_text.begin(), probe_text.end());
  try {
    // Something of that name left behind by a crash is a file there too: the folder holds
    // files, and the probe is removed all the same.
    create_file_exclusively(probe_path, "");
  } catch (const FileError& failure) {
    const FileFailure* refused = failure.failure().get<FileFailure>();
    return {Kind::not_writable, refused ? refused->system_error : SystemError{}};
  }
  std::error_code ignored;
  std::filesystem::remove(probe, ignored);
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
