// Chinese numerals for match numbering.
#include "engine/chinese_numerals.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string_view>

namespace quillmere {
namespace {

// Up to 99 the numerals are those numbering always gave; beyond, they are read by groups
// of four digits, with the zeros read as they are read aloud.
TEST(NumberToChinese, ReadsGroupsOfFourDigitsWithTheirZeros) {
  const std::pair<long long, const char*> cases[] = {
      {0, "零"},
      {1, "一"},
      {9, "九"},
      {10, "十"},
      {11, "十一"},
      {19, "十九"},
      {20, "二十"},
      {21, "二十一"},
      {99, "九十九"},
      {100, "一百"},
      {101, "一百零一"},
      {105, "一百零五"},
      {110, "一百一十"},  // 十 without 一 only at the very start
      {1000, "一千"},
      {1001, "一千零一"},  // one 零 for a run of zeros
      {1010, "一千零一十"},
      {1100, "一千一百"},  // no 零 for the zeros that end a group
      {10000, "一万"},
      {10001, "一万零一"},  // a lower group below 1000
      {10010, "一万零一十"},
      {20000, "二万"},
      {20305, "二万零三百零五"},
      {100000, "十万"},
      {100100, "十万零一百"},
      {101000, "十万一千"},
      {110000, "十一万"},
      {1000001, "一百万零一"},
      {1020304, "一百零二万零三百零四"},
      {10001000, "一千万一千"},  // a lower group of 1000 or more: no 零
      {10100000, "一千零一十万"},
      {12345678, "一千二百三十四万五千六百七十八"},
      {99999999, "九千九百九十九万九千九百九十九"},
      {100000000, "100000000"},
      {std::numeric_limits<long long>::max(), "9223372036854775807"},
      {-1, "负一"},
      {-10, "负十"},
      {-110, "负一百一十"},
      {-99999999, "负九千九百九十九万九千九百九十九"},
      {-100000000, "负100000000"},
      {std::numeric_limits<long long>::min(), "负9223372036854775808"},
  };
  for (const auto& [num, text] : cases) EXPECT_EQ(number_to_chinese(num), text) << num;
}

// Reads a numeral back the way it is read aloud (零 is only a pause): the value of
// every numeral must come back, whatever it is.
long long read_back(std::string_view numeral) {
  const std::string_view digits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  long long total = 0, group = 0, digit = 0;
  while (!numeral.empty()) {
    const std::string_view sign = numeral.substr(0, 3);
    numeral.remove_prefix(3);
    bool is_digit = false;
    for (int d = 0; d < 10; ++d) {
      if (sign == digits[d]) {
        digit = d;
        is_digit = true;
      }
    }
    if (is_digit) continue;
    const long long unit = sign == "十" ? 10 : sign == "百" ? 100 : sign == "千" ? 1000 : 0;
    if (unit != 0) {
      group += (digit == 0 ? 1 : digit) * unit;  // a bare 十 is one ten
    } else if (sign == "万") {
      total = (group + digit) * 10000;
      group = 0;
    } else {
      ADD_FAILURE() << "not a numeral sign: " << sign;
    }
    digit = 0;
  }
  return total + group + digit;
}

TEST(NumberToChinese, EveryNumeralReadsBackAndHasNoDoubleOrTrailingZero) {
  std::mt19937 rng(22);
  std::uniform_int_distribution<long long> any(1, 99'999'999);
  std::vector<long long> values;
  for (long long v = 1; v <= 20'000; ++v) values.push_back(v);
  for (int i = 0; i < 50'000; ++i) values.push_back(any(rng));
  for (const long long v : values) {
    const std::string numeral = number_to_chinese(v);
    ASSERT_EQ(read_back(numeral), v) << numeral;
    ASSERT_EQ(numeral.find("零零"), std::string::npos) << v;
    ASSERT_EQ(numeral.find("零万"), std::string::npos) << v;
    ASSERT_FALSE(numeral.ends_with("零")) << v;
    // Past the start, 十 always follows its digit.
    constexpr std::string_view kNonZero = "一二三四五六七八九";
    for (size_t ten = numeral.find("十", 3); ten != std::string::npos;
         ten = numeral.find("十", ten + 3)) {
      const size_t digit = kNonZero.find(numeral.substr(ten - 3, 3));
      ASSERT_TRUE(digit != std::string_view::npos && digit % 3 == 0) << v;
    }
  }
}

}  // namespace
}  // namespace quillmere
