// Trimming white space in the Unicode sense.
#include "text/unicode_white_space.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(TrimUnicodeWhiteSpace, TrimsBothEndsAndKeepsTheInside) {
  const std::pair<std::string, std::string> cases[] = {
      {"  a b  ", "a b"},
      {"\n\t甲\n乙\r\n", "甲\n乙"},
      {"\u3000\u3000中文\u3000", "中文"},
      {"\u00a0x\u00a0", "x"},
      {"\u2028\u205f\u1680y\u200a\u0085", "y"},
      {"\u3000 \n\t\u00a0", ""},
      {"", ""},
      {"\u200bz\u200b", "\u200bz\u200b"},  // zero-width space is not white space
      {"\xFF ", "\xFF"},                   // a byte that does not decode stays
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(trim_unicode_white_space(text), trimmed);
}

}  // namespace
}  // namespace quillmere
