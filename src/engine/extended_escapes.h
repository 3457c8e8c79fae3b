// Extended texts: literal texts in which a few backslash escapes stand for one character.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// \n, \r and \r\n a line break; \t TAB; \0 U+0000; \\ one backslash; \xHH (two hex digits)
// U+00HH; \uHHHH (four hex digits) that code point. The result's line breaks are unified
// as a file's are (CR LF and a lone CR become LF). Any other character after a backslash,
// a backslash at the end, too few hex digits or a surrogate throws FailureError
// (InvalidExtendedEscape, with the escape as written).
std::string expand_extended_escapes(std::string_view text);

}  // namespace quillmere
