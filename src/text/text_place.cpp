// Line and column of a byte offset in a UTF-8 text.
#include "text/text_place.h"

namespace quillmere {

TextPlace text_place(std::string_view text, std::size_t byte_offset) {
  TextPlace place;
  const std::size_t end = byte_offset < text.size() ? byte_offset : text.size();
  for (std::size_t i = 0; i < end; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++place.line;
      place.column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++place.column;
    }
  }
  // An offset inside a character: the bytes of its start were counted as a new column.
  if (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 &&
      place.column > 1) {
    --place.column;
  }
  return place;
}

}  // namespace quillmere
