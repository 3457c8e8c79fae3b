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

}  // namespace quillmere
