// Opening addresses and folders on Windows: the shell's "open" action.
#ifdef _WIN32

#include "desktop/windows_text.h"  // first: it sets up <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "desktop/desktop.h"

namespace quillmere::desktop {

void open_with_default_handler(const std::string& target) {
  if (target.empty()) throw std::runtime_error("nothing to open");
  const std::wstring wide = to_wide(target);
  SetLastError(ERROR_SUCCESS);
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  const auto code = reinterpret_cast<std::intptr_t>(result);
  if (code > 32) return;
  const DWORD error = GetLastError();
  throw std::runtime_error(
      "cannot open " + target + ": " +
      describe_system_error(error != ERROR_SUCCESS ? error : static_cast<DWORD>(code)));
}

}  // namespace quillmere::desktop

#endif  // _WIN32
