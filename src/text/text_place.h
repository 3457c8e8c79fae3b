// Where a byte offset sits in a UTF-8 text, as a person counts: line and column.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillmere {

struct TextPlace {
  std::size_t line = 1;    // from 1; lines end at LF
  std::size_t column = 1;  // from 1, in characters (code points), not bytes
  friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// The place of the byte at `byte_offset`; an offset at or past the end is the place right
// after the last character. A byte inside a character counts as that character's place.
TextPlace text_place(std::string_view text, std::size_t byte_offset);

}  // namespace quillmere
