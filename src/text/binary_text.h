// Telling a binary file from a text file by its first bytes, as a folder's walk does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillmere {

// How much of a file's start the walk looks at.
inline constexpr std::size_t kBinaryLookBytes = 8 * 1024;

// Whether a file that begins with `head` (its first kBinaryLookBytes bytes, or all of it)
// and is `file_size` bytes long is binary: a NUL byte is among those bytes, and it is not
// UTF-16 text, which holds NULs by nature. UTF-16 is a byte-order mark (FF FE or FE FF)
// at the start, or a file of even length whose NULs in `head` all stand at one parity
// (odd offsets for little-endian, even for big-endian) and make up at least 1 % of its
// code units there. Stray NULs in other text fall at both parities.
bool looks_binary(std::string_view head, std::uint64_t file_size) noexcept;

}  // namespace quillmere
