// UTF-16 <-> UTF-8: surrogate pairs, both byte orders, and what becomes of invalid input.
#include "text/utf16.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "text/utf8_encode.h"

namespace quillmere {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string bytes_of(std::u16string_view units, Utf16ByteOrder order) {
  std::string bytes;
  for (const char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += order == Utf16ByteOrder::big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

std::optional<std::string> strict_utf8(std::u16string_view units, Utf16ByteOrder order) {
  std::string out = "before:";
  if (!append_utf8_of_utf16_bytes(bytes_of(units, order), order, out)) return std::nullopt;
  EXPECT_TRUE(out.starts_with("before:")) << "appends, keeps what was there";
  return out.substr(7);
}

TEST(Utf16ToUtf8, ValidTextInBothByteOrders) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"", ""},
      {u"plain", "plain"},
      {u"中文，Ａ", "中文，Ａ"},
      {u"\u00e9\u07ff\u0800\uffff", "\u00e9\u07ff\u0800\uffff"},  // the ends of each length
      {u"a😀b", "a😀b"},                                            // a surrogate pair
      {u"\U00010000\U0010FFFF", "\U00010000\U0010FFFF"},
      {std::u16string(1, u'\0'), std::string(1, '\0')},
  };
  for (const auto& [units, utf8] : cases) {
    EXPECT_EQ(utf16_to_utf8(units), utf8);
    EXPECT_EQ(strict_utf8(units, Utf16ByteOrder::little_endian), utf8);
    EXPECT_EQ(strict_utf8(units, Utf16ByteOrder::big_endian), utf8);
  }
}

// The strict form fails on an unpaired surrogate; the forgiving form, which takes the
// place of the system's conversion for names and messages, writes U+FFFD for it.
TEST(Utf16ToUtf8, UnpairedSurrogates) {
  const std::string& r = kReplacement;
  const std::pair<std::u16string, std::string> cases[] = {
      {u"a\xD83D", "a" + r},  // high surrogate at the end
      {u"\xD83D"
       u"a",
       r + "a"},  // high surrogate without its pair
      {u"\xDE00"
       u"a",
       r + "a"},                         // lone low surrogate
      {u"\xDE00\xD83D", r + r},          // the pair in the wrong order
      {u"\xD83D\xD83D\xDE00", r + "😀"},  // the second high surrogate pairs
      {u"\xD83D\xDE00\xDE00", "😀" + r},
  };
  for (const auto& [units, utf8] : cases) {
    EXPECT_EQ(utf16_to_utf8(units), utf8);
    EXPECT_FALSE(strict_utf8(units, Utf16ByteOrder::little_endian));
    EXPECT_FALSE(strict_utf8(units, Utf16ByteOrder::big_endian));
  }
  std::string out;
  EXPECT_FALSE(append_utf8_of_utf16_bytes("abc", Utf16ByteOrder::little_endian, out));  // odd
}

// Random mixes of pairs and lone halves: the two forms agree wherever the strict one
// succeeds, and it fails exactly where the forgiving one had to replace something.
TEST(Utf16ToUtf8, StrictAndForgivingFormsAgree) {
  const char16_t alphabet[] = {u'a', u'\n', u'\u00e9', u'\u4e2d', 0xD83D, 0xDE00, 0xDBFF, 0xDFFF};
  std::mt19937 rng(3);
  for (int round = 0; round < 2000; ++round) {
    std::u16string units(rng() % 12, u'a');
    for (char16_t& unit : units) unit = alphabet[rng() % std::size(alphabet)];
    const std::string forgiving = utf16_to_utf8(units);
    for (const Utf16ByteOrder order : {Utf16ByteOrder::little_endian, Utf16ByteOrder::big_endian}) {
      const std::optional<std::string> strict = strict_utf8(units, order);
      ASSERT_EQ(strict.has_value(), forgiving.find(kReplacement) == std::string::npos)
          << ::testing::PrintToString(forgiving);
      if (strict) {
        ASSERT_EQ(*strict, forgiving);
      }
    }
  }
}

TEST(Utf8ToUtf16, EveryValueRoundTrips) {
  std::string utf8;
  std::u16string expected;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    unsigned char bytes[4];
    utf8.append(reinterpret_cast<const char*>(bytes), encode_utf8(cp, bytes));
    if (cp < 0x10000) {
      expected += static_cast<char16_t>(cp);
    } else {
      expected += static_cast<char16_t>(0xD800 | ((cp - 0x10000) >> 10));
      expected += static_cast<char16_t>(0xDC00 | ((cp - 0x10000) & 0x3FF));
    }
  }
  const std::u16string units = utf8_to_utf16(utf8);
  ASSERT_EQ(units, expected);
  EXPECT_EQ(utf16_to_utf8(units), utf8);
}

// Each maximal start of a sequence that cannot be completed becomes one U+FFFD; a byte
// that cannot start or continue anything becomes one of its own.
TEST(Utf8ToUtf16, InvalidBytesBecomeReplacementCharacters) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"\xE4\xB8", u"\uFFFD"},  // cut off at the end
      {"\xE4\xB8"
       "a",
       u"\uFFFDa"},  // cut off by another character
      {"\xF0\x9F\x98 \xF0\x9F\x98\x80", u"\uFFFD 😀"},
      {"a\x80"
       "b",
       u"a\uFFFDb"},  // stray continuation byte
      {"\x80\x80", u"\uFFFD\uFFFD"},
      {"\xC0\x80", u"\uFFFD\uFFFD"},                      // C0 starts nothing
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong: E0 needs A0..BF next
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF4\x8F\xBF", u"\uFFFD"},                        // cut off just below the limit
      {"\xFF\xFE", u"\uFFFD\uFFFD"},
      {"\xD6\xD0\xCE\xC4", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // GBK bytes
  };
  for (const auto& [utf8, units] : cases) {
    EXPECT_EQ(utf8_to_utf16(utf8), units) << ::testing::PrintToString(utf8);
  }
}

}  // namespace
}  // namespace quillmere
