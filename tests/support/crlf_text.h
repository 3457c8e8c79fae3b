// Test support: a text with LF line breaks as a copy with CR LF line breaks holds it.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::testing {

inline std::string with_crlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace quillmere::testing
