// Chinese numerals for match numbering.
#include "engine/chinese_numerals.h"

namespace quillmere {

std::string number_to_chinese(long long num) {
  static const char* const kDigits[] = {"零", "一", "二", "三", "四", "五",
                                        "六", "七", "八", "九", "十"};
  if (num < 0 || num >= 100) return std::to_string(num);
  if (num <= 10) return kDigits[num];
  if (num < 20) return std::string("十") + kDigits[num % 10];
  std::string out = std::string(kDigits[num / 10]) + "十";
  if (num % 10 != 0) out += kDigits[num % 10];
  return out;
}

}  // namespace quillmere
