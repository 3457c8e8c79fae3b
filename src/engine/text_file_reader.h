// Reading an input file by the read-encoding order in one pass over its bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/decoding.h"

namespace quillmere {

// The same result as decode_by_read_order(read_file_bytes(path)), with less work: a UTF-8
// file is checked and its line breaks unified piece by piece while it is read, so the
// bytes are gone through once while they are still in the cache. A file that turns out
// not to be UTF-8 is read whole and goes to the other decoders. Throws FileError.
std::optional<DecodedText> read_text_file(std::string_view utf8_path,
                                          std::size_t piece_size = 256 * 1024);

// Takes the text of a file (as UTF-8) piece by piece.
class Utf8TextReceiver {
 public:
  virtual ~Utf8TextReceiver() = default;
  // Once, before the first piece: whether the file begins with a byte-order mark.
  virtual void begin(bool utf8_bom) = 0;
  // The next piece of the text (the mark left out, line breaks unified), valid during the
  // call only, and how much of the file had been read before its bytes, from 0 to 1.
  virtual void piece(std::string_view text, double fraction) = 0;
};

// Reads a file as UTF-8 without keeping it whole: each piece of its text goes to
// `receiver` as soon as its bytes are read and checked, the text as read_text_file would
// give it. Returns false as soon as the bytes turn out not to be UTF-8, after the text
// before them was handed on (but never before begin()). Throws FileError.
bool stream_utf8_text_file(std::string_view utf8_path, Utf8TextReceiver& receiver,
                           std::size_t piece_size = 256 * 1024);

// Reads a file as GBK the same way: each piece's text, its line breaks unified, goes to
// `receiver` (begin() says there is no byte-order mark) as soon as it is decoded. Returns
// false as soon as the bytes turn out not to be GBK. In the read order GBK comes right
// after UTF-8, so for a file that is not UTF-8 this gives the text read_text_file would.
// Throws FileError.
bool stream_gbk_text_file(std::string_view utf8_path, Utf8TextReceiver& receiver,
                          std::size_t piece_size = 256 * 1024);

}  // namespace quillmere
