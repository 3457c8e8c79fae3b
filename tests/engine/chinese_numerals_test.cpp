// Chinese numerals for match numbering.
#include "engine/chinese_numerals.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(NumberToChinese, TableAndComposedForms) {
  const std::pair<long long, const char*> cases[] = {
      {0, "零"},    {1, "一"},    {9, "九"},        {10, "十"},   {11, "十一"},   {15, "十五"},
      {19, "十九"}, {20, "二十"}, {21, "二十一"},   {30, "三十"}, {45, "四十五"}, {99, "九十九"},
      {100, "100"}, {101, "101"}, {12345, "12345"}, {-1, "-1"},   {-20, "-20"},
  };
  for (const auto& [num, text] : cases) EXPECT_EQ(number_to_chinese(num), text) << num;
}

}  // namespace
}  // namespace quillmere
