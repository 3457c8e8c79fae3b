// Chinese numerals for match numbering.
#include "engine/chinese_numerals.h"

#include <string_view>

namespace quillmere {

namespace {

constexpr const char* kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
constexpr const char* kUnits[] = {"", "十", "百", "千"};
constexpr unsigned kPlaceValue[] = {1, 10, 100, 1000};

// One group of four digits, 1 to 9999, without what comes before it: each non-zero digit
// with its unit, one 零 for each run of zeros between two of them, nothing for the zeros
// at its end.
void append_group(std::string& out, unsigned group) {
  bool started = false;
  bool zeros = false;
  for (int place = 3; place >= 0; --place) {
    const unsigned digit = group / kPlaceValue[place] % 10;
    if (digit == 0) {
      zeros = started;
      continue;
    }
    if (zeros) out += kDigits[0];
    zeros = false;
    started = true;
    out += kDigits[digit];
    out += kUnits[place];
  }
}

}  // namespace

std::string number_to_chinese(long long num) {
  // The magnitude as an unsigned value: the negation of the smallest value has no signed form.
  const unsigned long long magnitude =
      num < 0 ? 0 - static_cast<unsigned long long>(num) : static_cast<unsigned long long>(num);
  std::string out = num < 0 ? "负" : "";
  if (magnitude > static_cast<unsigned long long>(kLargestChineseNumeral))
    return out + std::to_string(magnitude);
  if (magnitude == 0) return kDigits[0];
  const size_t numeral_start = out.size();
  const auto upper = static_cast<unsigned>(magnitude / 10000);
  const auto lower = static_cast<unsigned>(magnitude % 10000);
  if (upper != 0) {
    append_group(out, upper);
    out += "万";
    if (lower != 0 && lower < 1000) out += kDigits[0];
  }
  if (lower != 0) append_group(out, lower);
  // 十一 and 十万, not 一十一 and 一十万; further on the 一 stays (一百一十).
  constexpr std::string_view kOneTen = "一十";
  if (std::string_view(out).substr(numeral_start).starts_with(kOneTen))
    out.erase(numeral_start, std::string_view("一").size());
  return out;
}

}  // namespace quillmere
