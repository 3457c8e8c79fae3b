// Windows only: UTF-8 <-> the system's wide strings, whose wchar_t units are UTF-16.
#pragma once
#ifdef _WIN32

#include <string>
#include <string_view>

#include "text/utf16.h"

namespace quillmere {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide strings are UTF-16");

// Bytes that are not strict UTF-8 become U+FFFD (see utf8_to_utf16).
inline std::wstring utf8_to_wide(std::string_view utf8) {
  const std::u16string units = utf8_to_utf16(utf8);
  return std::wstring(units.begin(), units.end());
}

// Unpaired surrogates become U+FFFD.
inline std::string wide_to_utf8(std::wstring_view wide) {
  return utf16_to_utf8(std::u16string(wide.begin(), wide.end()));
}

}  // namespace quillmere

#endif  // _WIN32
