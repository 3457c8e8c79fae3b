// The Simplified and Traditional Chinese conversions a rule can make: OpenCC's
// configurations by their names ("t2s" is t2s.json), the whole text converted at the
// rule's place in the order.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillmere {

enum class ChineseConversion { s2t, t2s, s2tw, tw2s, s2twp, tw2sp, s2hk, hk2s, t2tw, t2hk };

// Every conversion, in the order the window offers them.
inline constexpr std::array<ChineseConversion, 10> kChineseConversions = {
    ChineseConversion::s2t,  ChineseConversion::t2s,   ChineseConversion::s2tw,
    ChineseConversion::tw2s, ChineseConversion::s2twp, ChineseConversion::tw2sp,
    ChineseConversion::s2hk, ChineseConversion::hk2s,  ChineseConversion::t2tw,
    ChineseConversion::t2hk};

// The configuration's name: "t2s" for ChineseConversion::t2s.
constexpr std::string_view conversion_name(ChineseConversion conversion) {
  constexpr std::array<std::string_view, 10> kNames = {"s2t",   "t2s",  "s2tw", "tw2s", "s2twp",
                                                       "tw2sp", "s2hk", "hk2s", "t2tw", "t2hk"};
  return kNames[static_cast<std::size_t>(conversion)];
}

// The conversion of that name; nothing for a name that is none (names are exact, lower case).
constexpr std::optional<ChineseConversion> conversion_named(std::string_view name) {
  for (const ChineseConversion conversion : kChineseConversions) {
    if (conversion_name(conversion) == name) return conversion;
  }
  return std::nullopt;
}

}  // namespace quillmere
