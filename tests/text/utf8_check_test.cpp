// Strict UTF-8: the fast check on short and long inputs, and finding the first fault.
#include "text/utf8_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

#include "text/utf8_decode.h"

namespace quillmere {
namespace {

// An independent formulation of strict UTF-8: decode each sequence to its code point,
// then reject overlong forms, surrogates and values above U+10FFFF.
bool reference_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

TEST(StrictUtf8, AcceptsAndRejectsShortInputs) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"中文，全角１２３", true},
      {"\xEF\xBB\xBF"
       "bom",
       true},
      {"\xF0\x9F\x98\x80", true},   // U+1F600
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\xC0\x80", false},          // overlong NUL
      {"\xC1\xBF", false},          // overlong
      {"\xE0\x80\x80", false},      // overlong three-byte
      {"\xE0\x9F\xBF", false},      // overlong three-byte
      {"\xF0\x8F\xBF\xBF", false},  // overlong four-byte
      {"\xED\xA0\x80", false},      // surrogate U+D800
      {"\xED\xBF\xBF", false},      // surrogate U+DFFF
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
      {"\x80", false},       // lone continuation
      {"a\xE4\xB8", false},  // cut off at the end
      {"\xE4\xB8"
       "a",
       false},  // cut off in the middle
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_strict_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    ASSERT_EQ(reference_utf8(c.bytes), c.valid) << "reference disagrees";
  }
}

// Long inputs take the vectorised path: plant every kind of fault at every offset around
// the 16-byte block boundaries and at the very end.
TEST(StrictUtf8, LongInputsAgreeWithReferenceAtEveryOffset) {
  const std::string base = [] {
    std::string s;
    while (s.size() < 200) s += "甲乙 ab😀ü，";
    return s;
  }();
  const std::string faults[] = {"\xC0\x80",         "\xE0\x80\x80", "\xED\xA0\x80",
                                "\xF4\x90\x80\x80", "\x80",         "\xFF",
                                "\xE4\xB8",         "\xF0\x9F\x98", "\xC3"};
  ASSERT_TRUE(is_strict_utf8(base));
  for (const std::string& fault : faults) {
    for (size_t at = 0; at <= base.size(); ++at) {
      const std::string s = base.substr(0, at) + fault + base.substr(at);
      ASSERT_EQ(is_strict_utf8(s), reference_utf8(s))
          << "fault " << testing::PrintToString(fault) << " at " << at;
    }
  }
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::string s = base.substr(0, 64 + rng() % 130);
    s[rng() % s.size()] = static_cast<char>(rng());
    ASSERT_EQ(is_strict_utf8(s), reference_utf8(s)) << testing::PrintToString(s);
  }
}

// Where decoding one code point after the other first fails, for comparison.
std::optional<std::size_t> first_undecodable(std::string_view s) {
  for (std::size_t at = 0; at < s.size();) {
    const std::optional<Utf8CodePoint> cp = decode_utf8_at(s, at);
    if (!cp) return at;
    at += cp->length;
  }
  return std::nullopt;
}

TEST(FindInvalidUtf8, FindsTheStartOfTheFirstBadSequence) {
  const std::pair<std::string, std::optional<std::size_t>> cases[] = {
      {"", std::nullopt},
      {"plain ascii", std::nullopt},
      {"中文😀\x7f", std::nullopt},
      {"\xF4\x8F\xBF\xBF", std::nullopt},  // U+10FFFF
      {"ab\xFF", 2},
      {"a\x80", 1},             // stray continuation byte
      {"\xC0\xAF", 0},          // overlong "/"
      {"\xE0\x80\xAF", 0},      // overlong
      {"x\xED\xA0\x80", 1},     // a surrogate
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"中\xE6\x96", 3},        // cut off at the end
      {"中\xE6\x96"
       "a",
       3},                      // cut off in the middle
      {"\xD6\xD0\xCE\xC4", 0},  // GBK bytes of a Chinese word
  };
  for (const auto& [bytes, expected] : cases) {
    EXPECT_EQ(find_invalid_utf8(bytes), expected) << ::testing::PrintToString(bytes);
  }
}

// Long inputs are judged by the vectorised check first: the place found must still be
// exact for faults anywhere, before, inside and after the blocks.
TEST(FindInvalidUtf8, LongInputsAgreeWithDecodingAtEveryOffset) {
  std::string base;
  while (base.size() < 300) base += "甲乙 ab😀ü，";
  const std::string faults[] = {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                "\x80",     "\xE4\xB8",     "\xC3"};
  for (const std::string& fault : faults) {
    for (size_t at = 0; at <= base.size(); ++at) {
      const std::string s = base.substr(0, at) + fault + base.substr(at);
      const std::optional<std::size_t> expected = first_undecodable(s);
      ASSERT_TRUE(expected);
      ASSERT_EQ(find_invalid_utf8(s), expected)
          << "fault " << ::testing::PrintToString(fault) << " at " << at;
      // A second fault further on does not move the first.
      ASSERT_EQ(find_invalid_utf8(s + "\xFF" + base), expected);
    }
  }
  ASSERT_EQ(find_invalid_utf8(base), std::nullopt);
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    std::string s = base.substr(0, 64 + rng() % 230);
    s[rng() % s.size()] = static_cast<char>(rng());
    ASSERT_EQ(find_invalid_utf8(s), first_undecodable(s)) << ::testing::PrintToString(s);
    ASSERT_EQ(find_invalid_utf8(s).has_value(), !reference_utf8(s));
  }
}

}  // namespace
}  // namespace quillmere
