// Opening addresses and folders on Windows: the shell's "open" action.
#ifdef _WIN32

#include "desktop/windows_text.h"  // first: it sets up <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "desktop/desktop.h"
#include "messages/system_error_text.h"

namespace quillmere::desktop {

namespace {

// ShellExecuteW's own failure codes (32 and below) as the Windows error codes they stand
// for: some of them share a number with an unrelated one (SE_ERR_NOASSOC is 31, which is
// also ERROR_GEN_FAILURE).
DWORD windows_error_of(std::intptr_t result) {
  switch (result) {
    case 0:
    case SE_ERR_OOM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
      return ERROR_NO_ASSOCIATION;
    case SE_ERR_DDEBUSY:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDETIMEOUT:
      return ERROR_DDE_FAIL;
    case SE_ERR_DLLNOTFOUND:
      return ERROR_DLL_NOT_FOUND;
    case SE_ERR_SHARE:
      return ERROR_SHARING_VIOLATION;
    default:  // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_BAD_FORMAT, SE_ERR_ACCESSDENIED
      return static_cast<DWORD>(result);
  }
}

}  // namespace

// The failure says why in our words (the box that shows it already names what was to be
// opened); the system's own text would be English, or Chinese with an unfilled "%1".
void open_with_default_handler(const std::string& target) {
  if (target.empty()) throw std::runtime_error("没有要打开的地址");
  const std::wstring wide = to_wide(target);
  SetLastError(ERROR_SUCCESS);
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  const auto code = reinterpret_cast<std::intptr_t>(result);
  if (code > 32) return;
  const DWORD error = GetLastError();
  throw std::runtime_error(
      windows_error_text(error != ERROR_SUCCESS ? error : windows_error_of(code)));
}

bool open_and_watch(const std::string& target, std::chrono::milliseconds) {
  open_with_default_handler(target);
  return true;
}

}  // namespace quillmere::desktop

#endif  // _WIN32
