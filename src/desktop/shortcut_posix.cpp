// The desktop shortcut on Linux: an executable "Quillmere.desktop" launcher that starts
// the program in its data folder, written anew when the program it starts has moved.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "desktop/data_folder.h"
#include "desktop/desktop.h"
#include "desktop/desktop_entry.h"
#include "desktop/own_executable.h"
#include "desktop/resource_lookup.h"
#include "messages/system_error_text.h"

namespace quillmere::desktop {

namespace fs = std::filesystem;

namespace {

std::runtime_error system_failure(const std::string& what, const fs::path& path, int error) {
  return std::runtime_error(what + " " + path.string() + ": " + c_library_error_text(error));
}

// Creates `path` holding `text`, executable by its owner. Returns false, and touches
// nothing, when something of that name already exists (a dangling link included).
bool create_new_file(const fs::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0755);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw system_failure("无法创建", path, errno);
  }
  int error = 0;
  for (std::size_t done = 0; done < text.size() && error == 0;) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error = errno;
    }
  }
  struct stat info {};
  if (error == 0 && ::fstat(fd, &info) == 0 && (info.st_mode & S_IXUSR) == 0 &&
      ::fchmod(fd, (info.st_mode & 07777) | S_IXUSR) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    // A half-written launcher would count as existing at every later start.
    ::unlink(path.c_str());
    throw system_failure("无法写入", path, error);
  }
  return true;
}

// Puts `text` in place of the file `path` in one step: written beside it, then renamed
// over it, so that a failure leaves the old launcher as it was.
void replace_file(const fs::path& path, const std::string& text) {
  fs::path written = path;
  written += ".new-" + std::to_string(::getpid());
  if (!create_new_file(written, text)) throw system_failure("无法创建", written, EEXIST);
  if (::rename(written.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(written.c_str());
    throw system_failure("无法替换", path, error);
  }
}

// A launcher of ours that starts a program which is no longer there (the program was
// moved), or that starts this program `exe` without the data folder option (written
// before the program had one, it would start it in another folder). Anything else at that
// name, a link included, is the user's and stays.
bool needs_writing_again(const fs::path& launcher, const fs::path& exe) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(launcher, ec))) return false;
  std::ifstream in(launcher, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  const auto command = launcher_command(text.str());
  if (!command) return false;
  const fs::path program = command->front();
  if (!program.is_absolute()) return false;
  const bool exists = fs::exists(program, ec);
  if (ec) return false;
  if (!exists) return true;
  if (!fs::equivalent(program, exe, ec) || ec) return false;
  return std::find(command->begin() + 1, command->end(), kDataFolderOption) == command->end();
}

}  // namespace

void create_shortcut(const ConsoleLine& console) {
  try {
    const fs::path desktop = configured_desktop_folder();
    std::error_code ec;
    if (!fs::is_directory(desktop, ec)) {
      throw std::runtime_error("桌面文件夹不存在: " + desktop.string());
    }
    const fs::path launcher = desktop / kLauncherFileName;
    const fs::path exe = own_executable_file();
    if (!fs::exists(fs::symlink_status(launcher, ec))) {
      create_new_file(launcher, desktop_entry_text(exe, find_icon_file(exe.parent_path())));
    } else if (needs_writing_again(launcher, exe)) {
      replace_file(launcher, desktop_entry_text(exe, find_icon_file(exe.parent_path())));
    }
    console("快捷方式创建成功");
  } catch (const std::exception& failure) {
    console(std::string("创建快捷方式失败: ") + failure.what());
  }
}

}  // namespace quillmere::desktop

#endif  // !_WIN32
