// Windows only: UTF-8 <-> UTF-16 text and readable descriptions of system error codes.
#pragma once
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "text/wide_text.h"

namespace quillmere::desktop {

inline std::wstring to_wide(std::string_view utf8) {
  return utf8_to_wide(utf8);
}

inline std::string to_utf8(std::wstring_view wide) {
  return wide_to_utf8(wide);
}

// The system's text for an HRESULT or a Win32 error code, followed by the code in hex.
inline std::string describe_system_error(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring message(buffer != nullptr ? buffer : L"", length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  return message.empty() ? std::string("error ") + hex : to_utf8(message) + " (" + hex + ")";
}

}  // namespace quillmere::desktop

#endif  // _WIN32
