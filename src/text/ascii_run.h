// A word-at-a-time test for runs of ASCII bytes, shared by the UTF-8 check and the decoders.
#pragma once

#include <cstdint>
#include <cstring>

namespace quillmere {

// Whether the eight bytes at p are all ASCII.
inline bool all_ascii8(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace quillmere
