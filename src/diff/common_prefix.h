// The length of the common start of two texts, which both the line alignment (lines that
// agree at the start) and the marking (the kept start of a changed line) look for.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace quillmere {

// Length of the common start of x and y, compared in blocks first.
inline std::size_t common_prefix_length(std::string_view x, std::string_view y) {
  constexpr std::size_t kBlock = 4096;
  const std::size_t limit = std::min(x.size(), y.size());
  std::size_t at = 0;
  while (limit - at >= kBlock && std::memcmp(x.data() + at, y.data() + at, kBlock) == 0) {
    at += kBlock;
  }
  while (at < limit && x[at] == y[at]) ++at;
  return at;
}

}  // namespace quillmere
