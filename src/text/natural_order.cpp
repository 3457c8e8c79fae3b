// Natural order of names: digit runs by value, everything else by code point.
#include "text/natural_order.h"

#include <algorithm>
#include <cstddef>

namespace quillmere {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The end of the digit run that starts at `at`.
std::size_t digits_end(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(text[at])) ++at;
  return at;
}

// Two digit runs by value, however long: without their leading zeros, the longer is the
// greater, and runs of one length compare digit by digit.
int compare_values(std::string_view a, std::string_view b) {
  const std::size_t a_start = std::min(a.find_first_not_of('0'), a.size());
  const std::size_t b_start = std::min(b.find_first_not_of('0'), b.size());
  a.remove_prefix(a_start);
  b.remove_prefix(b_start);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

}  // namespace

int natural_compare(std::string_view a, std::string_view b) noexcept {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (is_digit(a[i]) && is_digit(b[j])) {
      const std::size_t a_end = digits_end(a, i);
      const std::size_t b_end = digits_end(b, j);
      if (const int by_value = compare_values(a.substr(i, a_end - i), b.substr(j, b_end - j)))
        return by_value;
      i = a_end;
      j = b_end;
      continue;
    }
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[j]);
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return a.compare(b);  // equal by value: a01 against a1
}

}  // namespace quillmere
