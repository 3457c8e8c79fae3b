// The data folder on Linux: chosen by the base directory rules, created when missing and
// made the working directory.
#ifndef _WIN32

#include "desktop/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "desktop/desktop_entry.h"
#include "messages/system_error_text.h"

namespace quillmere::desktop {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProgramFolderName = "quillmere";

// Makes `folder` and any missing folder above it, each open to its owner only (as the
// base directory rules ask of a data home made on the user's behalf). Throws with the
// reason when a part of the path is not a folder or cannot be made.
void make_folder(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) throw std::runtime_error(folder.string() + " 不是文件夹");
    return;
  }
  if (errno != ENOENT) {
    throw std::runtime_error(folder.string() + ": " + c_library_error_text(errno));
  }
  if (const fs::path parent = folder.parent_path(); parent != folder) make_folder(parent);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::runtime_error("无法创建 " + folder.string() + ": " + c_library_error_text(errno));
  }
}

}  // namespace

std::vector<fs::path> data_folder_candidates(std::string_view xdg_data_home, const fs::path& home) {
  std::vector<fs::path> candidates;
  if (xdg_data_home.starts_with('/')) {
    candidates.push_back((fs::path(xdg_data_home) / kProgramFolderName).lexically_normal());
  }
  if (home.is_absolute()) {
    fs::path fallback = (home / ".local" / "share" / kProgramFolderName).lexically_normal();
    if (candidates.empty() || candidates.front() != fallback) {
      candidates.push_back(std::move(fallback));
    }
  }
  return candidates;
}

std::optional<fs::path> usable_data_folder(
    const std::vector<fs::path>& candidates,
    const std::function<void(const fs::path&, const std::string&)>& refused) {
  for (const fs::path& folder : candidates) {
    try {
      make_folder(folder);
      if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw std::runtime_error("无法在其中写入: " + c_library_error_text(errno));
      }
      return folder;
    } catch (const std::exception& failure) {
      refused(folder, failure.what());
    }
  }
  return std::nullopt;
}

std::optional<fs::path> enter_data_folder(
    const std::function<void(const std::string&)>& error_line) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path home;
  try {
    home = home_folder();
  } catch (const std::exception&) {
    // Only XDG_DATA_HOME can name the folder then.
  }
  const auto folder =
      usable_data_folder(data_folder_candidates(xdg != nullptr ? xdg : "", home),
                         [&](const fs::path& candidate, const std::string& reason) {
                           error_line("无法使用数据文件夹 " + candidate.string() + ": " + reason);
                         });
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (!folder) {
    error_line("没有可用的数据文件夹，规则文件仍在当前文件夹 " + here.string() + " 中");
    return std::nullopt;
  }
  if (::chdir(folder->c_str()) != 0) {
    error_line("无法进入数据文件夹 " + folder->string() + ": " + c_library_error_text(errno) +
               "，规则文件仍在当前文件夹 " + here.string() + " 中");
    return std::nullopt;
  }
  return folder;
}

}  // namespace quillmere::desktop

#endif  // !_WIN32
