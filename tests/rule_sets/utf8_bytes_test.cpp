// Checking raw bytes for UTF-8: where the first bad byte sits.
#include "rule_sets/utf8_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quillmere {
namespace {

TEST(FirstInvalidUtf8Byte, FindsTheFirstBadSequence) {
  const std::pair<std::string, std::optional<std::size_t>> cases[] = {
      {"plain ascii", std::nullopt},
      {"中文😀\x7f", std::nullopt},
      {"\xF4\x8F\xBF\xBF", std::nullopt},  // U+10FFFF
      {"ab\xFF", 2},
      {"a\x80", 1},             // stray continuation byte
      {"\xC0\xAF", 0},          // overlong "/"
      {"\xE0\x80\xAF", 0},      // overlong
      {"x\xED\xA0\x80", 1},     // a surrogate
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"中\xE6\x96", 3},        // cut off at the end
      {"\xD6\xD0\xCE\xC4", 0},  // GBK bytes of a Chinese word
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(first_invalid_utf8_byte(bytes), expected);
}

}  // namespace
}  // namespace quillmere
