// White space in the Unicode sense, for trimming the texts of the find and replace boxes.
#include "text/unicode_white_space.h"

#include "text/utf8_decode.h"

namespace quillmere {

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string trim_unicode_white_space(std::string_view text) {
  // Walk forward once, remembering where the first and the last non-white-space
  // character are; a byte that does not decode counts as non-white-space.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8CodePoint> cp = decode_utf8_at(text, at);
    const std::size_t length = cp ? cp->length : 1;
    if (!cp || !is_unicode_white_space(cp->value)) {
      if (begin == text.size()) begin = at;
      end = at + length;
    }
    at += length;
  }
  if (begin >= end) return {};
  return std::string(text.substr(begin, end - begin));
}

}  // namespace quillmere
