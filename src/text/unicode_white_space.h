// White space in the Unicode sense, for trimming the texts of the find and replace boxes.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// True for the code points with the Unicode White_Space property: U+0009..U+000D, U+0020,
// U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
bool is_unicode_white_space(char32_t code_point);

// The UTF-8 text without white space at either end; inner white space stays. Bytes that
// are not valid UTF-8 are never trimmed.
std::string trim_unicode_white_space(std::string_view text);

}  // namespace quillmere
