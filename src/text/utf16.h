// UTF-16 <-> UTF-8: the strict form for files, the forgiving form for system strings.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

enum class Utf16ByteOrder { little_endian, big_endian };

// Appends the UTF-8 form of the UTF-16 text in bytes (code units of two bytes in the given
// order; no byte-order mark is looked for) to out. False when the byte count is odd or a
// surrogate is unpaired; what out then holds is of no use.
bool append_utf8_of_utf16_bytes(std::string_view bytes, Utf16ByteOrder order, std::string& out);

// UTF-16 to UTF-8; each unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view units);

// UTF-8 to UTF-16; bytes that are not strict UTF-8 become U+FFFD, one for each maximal
// start of a sequence that cannot be completed ("\xE4\xB8" is one, "\xC0\x80" two).
std::u16string utf8_to_utf16(std::string_view utf8);

}  // namespace quillmere
