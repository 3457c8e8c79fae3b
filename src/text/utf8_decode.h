// Decoding UTF-8 text one code point at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillmere {

struct Utf8CodePoint {
  char32_t value;
  std::size_t length;  // bytes, 1 to 4
};

// The code point that starts at `at`, or nothing when the bytes there are not valid UTF-8
// (a stray continuation byte, a cut-off sequence, an overlong form, a surrogate, or a
// value above U+10FFFF).
std::optional<Utf8CodePoint> decode_utf8_at(std::string_view text, std::size_t at);

}  // namespace quillmere
