// Checking raw bytes for UTF-8: where the first bad byte sits, and a leading byte-order mark.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillmere {

// Where the first byte that breaks UTF-8 sits, or nothing when all of it is valid UTF-8
// (overlong forms, surrogates and code points above U+10FFFF are invalid).
std::optional<std::size_t> first_invalid_utf8_byte(std::string_view bytes);

// The text without a leading UTF-8 byte-order mark.
std::string_view without_utf8_bom(std::string_view bytes);

}  // namespace quillmere
