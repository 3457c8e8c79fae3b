// Chinese numerals for match numbering.
#pragma once

#include <string>

namespace quillmere {

// The largest value written as a Chinese numeral; larger ones are decimal digits.
inline constexpr long long kLargestChineseNumeral = 99'999'999;

// A numeral as it is read aloud, by groups of four digits (万): 0 零, 10 十, 11 十一,
// 110 一百一十, 1001 一千零一, 10010 一万零一十, 100100 十万零一百, 12345678
// 一千二百三十四万五千六百七十八. One 零 stands for each run of zeros between non-zero
// digits of a group, and one where a lower group below 1000 follows a non-zero upper
// group; zeros that end a group are not read. 十 goes without 一 only at the very start.
// Above kLargestChineseNumeral: decimal digits. Negative values: 负 before the numeral (or
// before the digits), as in 负十二 and 负100000000.
std::string number_to_chinese(long long num);

}  // namespace quillmere
