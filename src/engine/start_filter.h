// A start filter for patterns whose possible first characters the regex engine does not
// work out itself (Unicode classes such as \d or \w): the set of characters a match can
// start with, found once by asking the engine, and a fast scan for the next such place.
#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillmere {

class StartFilter {
 public:
  // anchored: the pattern compiled with PCRE2_ANCHORED. Returns nothing when a filter
  // cannot be sound (look-behind, \G, verbs) or would not skip enough to pay off.
  static std::optional<StartFilter> build(std::string_view pattern, const pcre2_code* anchored,
                                          pcre2_match_context* context);

  // The first character start at or after from where a match may begin, or text.size().
  std::size_t next_candidate(std::string_view text, std::size_t from) const;

  // Whether a match may begin with the code point (for tests).
  bool may_start_with(char32_t cp) const;

 private:
  StartFilter() = default;
  bool candidate_at(const unsigned char* p, const unsigned char* end) const;

  std::bitset<0x10000> bmp_;              // code points below U+10000 a match may start with
  std::array<bool, 256> byte_set_{};      // bytes worth stopping at: ASCII members, lead bytes
  std::array<uint8_t, 16> low_nibble_{};  // the byte set as two nibble tables
  std::array<uint8_t, 16> high_nibble_{};
};

}  // namespace quillmere
