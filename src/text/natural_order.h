// Natural order of names: 第2章 before 第10章, a2 before a10.
#pragma once

#include <string_view>

namespace quillmere {

// Compares two names (UTF-8, or any bytes) in natural order: runs of ASCII digits compare
// by their value, every other character by its code point (UTF-8's byte order is code
// point order). Names equal so (a01 and a1) fall back to plain byte order, so that the
// order is total. Negative, zero or positive as a is before, the same as, or after b.
int natural_compare(std::string_view a, std::string_view b) noexcept;

inline bool natural_less(std::string_view a, std::string_view b) noexcept {
  return natural_compare(a, b) < 0;
}

}  // namespace quillmere
