// Natural order of names, as a folder's walk sorts them.
#include "text/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillmere {
namespace {

TEST(NaturalOrder, DigitRunsCompareByValueAndOtherCharactersByCodePoint) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"第2章.txt", "第10章.txt"},
      {"a2", "a10"},
      {"a9b", "a10a"},       // the number decides before what follows it
      {"x1y2", "x1y10"},     // each run in turn
      {"a", "a1"},           // a prefix first
      {"a1", "ab"},          // '1' before 'b' by code point
      {"A", "a"},            // case is a code point like any other
      {"z", "第"},           // ASCII before CJK
      {"第一章", "第二章"},  // Chinese numerals are characters, not numbers
      {"01", "1"},           // equal by value: plain byte order decides
      {"a007", "a8"},        // leading zeros do not count
      {"99999999999999999999", "100000000000000000000"},  // longer than any integer type
  };
  for (const auto& c : cases) {
    EXPECT_LT(natural_compare(c.before, c.after), 0) << c.before << " < " << c.after;
    EXPECT_GT(natural_compare(c.after, c.before), 0) << c.after << " > " << c.before;
  }
  EXPECT_EQ(natural_compare("第3章", "第3章"), 0);
}

TEST(NaturalOrder, SortsChaptersAsAReaderCountsThem) {
  std::vector<std::string> names = {"第10章.txt", "第1章.txt",   "第2章.txt",
                                    "序.txt",     "第100章.txt", "第20章.txt"};
  std::sort(names.begin(), names.end(), natural_less);
  EXPECT_EQ(names, (std::vector<std::string>{"序.txt", "第1章.txt", "第2章.txt", "第10章.txt",
                                             "第20章.txt", "第100章.txt"}));
}

}  // namespace
}  // namespace quillmere
