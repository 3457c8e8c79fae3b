// Windows only: UTF-8 <-> UTF-16 text and system error codes in words.
#pragma once
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "messages/system_error_text.h"
#include "text/wide_text.h"

namespace quillmere::desktop {

inline std::wstring to_wide(std::string_view utf8) {
  return utf8_to_wide(utf8);
}

inline std::string to_utf8(std::wstring_view wide) {
  return wide_to_utf8(wide);
}

// An HRESULT or a Win32 error code in our words (never the system's own text, which has
// unfilled inserts such as "%1").
inline std::string describe_system_error(DWORD code) {
  return windows_error_text(code);
}

}  // namespace quillmere::desktop

#endif  // _WIN32
