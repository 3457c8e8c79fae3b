// UTF-16 without a byte-order mark, told by where a text's NUL bytes stand: text of the
// Latin letters, digits and line breaks has a NUL beside every such character, always on
// the same side of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/utf16.h"

namespace quillmere {

// Counts the NUL bytes of a file by the parity of their offsets, the file's bytes handed
// in order, in pieces cut anywhere.
class NulCensus {
 public:
  void add(std::string_view piece);
  // The census of the bytes that follow the ones counted so far, taken apart.
  void append(const NulCensus& later);

  // The byte order the NULs point to: the file has no byte-order mark (FF FE or FE FF), an
  // even length, and NUL bytes that all stand at odd offsets (UTF-16LE) or all at even ones
  // (UTF-16BE) and make up at least 1 % of its code units. Stray NULs in UTF-8 or GBK text
  // fall at both parities: nothing then.
  std::optional<Utf16ByteOrder> utf16_order() const;

 private:
  std::uint64_t size_ = 0;
  std::uint64_t at_even_ = 0;
  std::uint64_t at_odd_ = 0;
  unsigned char first_[2] = {};
};

// The census of all of `bytes` at once.
std::optional<Utf16ByteOrder> utf16_order_by_nuls(std::string_view bytes);

}  // namespace quillmere
