// One UTF-8 code point at a time: encoding, decoding, and the byte-order mark.
#include <gtest/gtest.h>

#include <string>

#include "text/utf8_bom.h"
#include "text/utf8_check.h"
#include "text/utf8_decode.h"
#include "text/utf8_encode.h"

namespace quillmere {
namespace {

std::string encoded(char32_t cp) {
  unsigned char bytes[4];
  return std::string(reinterpret_cast<const char*>(bytes), encode_utf8(cp, bytes));
}

// Every scalar value goes through encode and decode unchanged, in the shortest form; the
// surrogates, which encode_utf8 writes like any other value, are refused on the way back.
TEST(Utf8CodePoints, EveryValueRoundTrips) {
  std::string all;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    const std::string bytes = encoded(cp);
    const std::size_t length = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    ASSERT_EQ(bytes.size(), length) << std::hex << static_cast<unsigned long>(cp);
    const std::optional<Utf8CodePoint> decoded = decode_utf8_at(bytes, 0);
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      ASSERT_FALSE(decoded) << std::hex << static_cast<unsigned long>(cp);
      ASSERT_FALSE(is_strict_utf8(bytes)) << std::hex << static_cast<unsigned long>(cp);
      continue;
    }
    ASSERT_TRUE(decoded) << std::hex << static_cast<unsigned long>(cp);
    ASSERT_EQ(decoded->value, cp);
    ASSERT_EQ(decoded->length, length);
    all += bytes;
  }
  EXPECT_TRUE(is_strict_utf8(all));
}

TEST(Utf8CodePoints, DecodingRefusesWhatIsNotStrictUtf8) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},              // nothing there
      {"a", 1},             // past the end
      {"\x80", 0},          // stray continuation byte
      {"\xE4\xB8\xAD", 1},  // inside a character
      {"\xE4\xB8", 0},      // cut off
      {"\xE4\xB8"
       "a",
       0},                      // cut off by another character
      {"\xC1\xBF", 0},          // overlong
      {"\xE0\x9F\xBF", 0},      // overlong
      {"\xF0\x8F\xBF\xBF", 0},  // overlong
      {"\xED\xA0\x80", 0},      // surrogate
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", 0},
      {"\xFF", 0},
  };
  for (const auto& [bytes, at] : cases) {
    EXPECT_FALSE(decode_utf8_at(bytes, at)) << ::testing::PrintToString(bytes) << " at " << at;
  }
  const std::optional<Utf8CodePoint> middle = decode_utf8_at("a中😀", 4);
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->value, U'😀');
  EXPECT_EQ(middle->length, 4u);
}

TEST(Utf8Bom, OnlyOneWholeMarkAtTheStartIsDropped) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\xEF\xBB\xBF"
       "abc",
       "abc"},
      {"\xEF\xBB\xBF", ""},
      {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
      {"abc\xEF\xBB\xBF", "abc\xEF\xBB\xBF"},
      {"\xEF\xBB", "\xEF\xBB"},
      {"", ""},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(skip_utf8_bom(bytes), text);
}

}  // namespace
}  // namespace quillmere
