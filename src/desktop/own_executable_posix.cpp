// The running executable on Linux, read from /proc/self/exe.
#ifndef _WIN32

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "desktop/own_executable.h"

namespace quillmere::desktop {

std::filesystem::path own_executable_file() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("cannot find the program's own file: " + ec.message());
  return path;
}

}  // namespace quillmere::desktop

#endif  // !_WIN32
