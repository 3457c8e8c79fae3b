// Chinese numerals for match numbering.
#pragma once

#include <string>

namespace quillmere {

// 1..10 from the table, 11..19 as 十X, 20..99 as X十Y; negative numbers and 100 and
// above as decimal digits.
std::string number_to_chinese(long long num);

}  // namespace quillmere
