// The running executable on Windows, from GetModuleFileNameW.
#ifdef _WIN32

#include <stdexcept>
#include <string>

#include "desktop/own_executable.h"
#include "desktop/windows_text.h"

namespace quillmere::desktop {

std::filesystem::path own_executable_file() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      throw std::runtime_error("找不到程序自身的文件: " +
                               describe_system_error(GetLastError()));
    }
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);  // the name was cut off: try a larger buffer
  }
}

}  // namespace quillmere::desktop

#endif  // _WIN32
