// The running executable on Linux, read from /proc/self/exe.
#ifndef _WIN32

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "desktop/own_executable.h"
#include "messages/system_error_text.h"

namespace quillmere::desktop {

std::filesystem::path own_executable_file() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("找不到程序自身的文件: " + system_error_text(ec));
  return path;
}

}  // namespace quillmere::desktop

#endif  // !_WIN32
