// Decoding: strict UTF-8, the read-encoding order, BOMs and line breaks.
#include "engine/decoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

TEST(ReadEncodingOrder, PicksTheFirstEncodingThatFits) {
  struct Case {
    std::string bytes;
    Encoding encoding;
    std::string text;
  };
  const Case cases[] = {
      {"", Encoding::utf8, ""},
      {"\xEF\xBB\xBF"
       "中",
       Encoding::utf8,
       "\xEF\xBB\xBF"
       "中"},  // the mark stays
      {"\xD6\xD0\xCE\xC4", Encoding::gbk, "中文"},
      {"\x80", Encoding::gbk, "€"},           // as code page 936
      {"ab\x81\x40", Encoding::gbk, "ab丂"},  // spoiled UTF-8
      {std::string("\xFF\xFE\x2D\x4E\x87\x65", 6), Encoding::utf16, "中文"},
      {std::string("\xFE\xFF\x4E\x2D\x65\x87", 6), Encoding::utf16, "中文"},
      {std::string("\x91\x03\x3D\xD8\x00\xDE", 6), Encoding::utf16, "Α😀"},  // no BOM: LE
  };
  for (const Case& c : cases) {
    const auto decoded = decode_by_read_order(c.bytes);
    ASSERT_TRUE(decoded) << testing::PrintToString(c.bytes);
    EXPECT_EQ(encoding_name(decoded->encoding), std::string(encoding_name(c.encoding)))
        << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded->text, c.text);
  }
}

TEST(ReadEncodingOrder, FailsWhenNothingFits) {
  const std::string cases[] = {
      std::string("\x91\x03\x3D", 3),              // odd length
      std::string("\x91\x03\x3D\xD8", 4),          // high surrogate at the end
      std::string("\x91\x03\x00\xDE", 4),          // lone low surrogate
      std::string("\x91\x03\x3D\xD8\x41\x00", 6),  // high surrogate without its pair
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(decode_by_read_order(bytes)) << testing::PrintToString(bytes);
  }
}

TEST(ReadEncodingOrder, GbkAndGb2312CheckEveryByte) {
  EXPECT_FALSE(decode_gbk("\xD6"));      // lead byte at the end
  EXPECT_FALSE(decode_gbk("\xD6\x30"));  // trail byte out of range
  EXPECT_FALSE(decode_gbk("\xFF"));
  EXPECT_EQ(decode_gb2312("\xD6\xD0"), std::optional<std::string>("中"));
  EXPECT_FALSE(decode_gb2312("\x81\x40"));  // GBK only
  std::string long_gbk;
  for (int i = 0; i < 1000; ++i) long_gbk += "abc\xD6\xD0\xCE\xC4 ";
  EXPECT_EQ(decode_gbk(long_gbk)->size(), 1000u * 10);

  // Long inputs go in chunks: a character across a chunk's end, and single bytes that
  // triple in size, must come out whole.
  std::string straddling = "a", expected = "a";
  for (int i = 0; i < 20000; ++i) {
    straddling += "\xD6\xD0";
    expected += "中";
  }
  EXPECT_EQ(decode_gbk(straddling), std::optional<std::string>(expected));
  std::string euros(50000, '\x80');
  std::string euro_text;
  for (int i = 0; i < 50000; ++i) euro_text += "€";
  EXPECT_EQ(decode_gbk(euros), std::optional<std::string>(euro_text));
  EXPECT_FALSE(decode_gbk(straddling + "\xD6"));  // a lead byte at the very end
}

// GBK files unify their line breaks while they are decoded: the same as decoding first
// and unifying afterwards, for CRs at every place in the eight-byte runs of ASCII.
TEST(ReadEncodingOrder, GbkLineBreaksUnifiedOnTheWay) {
  for (size_t at = 0; at < 24; ++at) {
    for (const char* line_break : {"\r", "\r\n", "\n", "\r\r\n"}) {
      std::string bytes = "\xD6\xD0" + std::string(at, 'a') + line_break + "bcdefghijklmnop" +
                          line_break + "\xCE\xC4" + line_break;
      std::optional<std::string> expected = decode_gbk(bytes);
      ASSERT_TRUE(expected);
      normalize_line_breaks(*expected);
      const auto decoded = decode_by_read_order(bytes);
      ASSERT_TRUE(decoded);
      EXPECT_STREQ(encoding_name(decoded->encoding), "gbk");
      EXPECT_EQ(decoded->text, *expected) << ::testing::PrintToString(bytes);
    }
  }
}

TEST(LineBreaks, CrLfAndLoneCrBecomeLf) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},   {"a\rb\r", "a\nb\n"},       {"a\nb", "a\nb"},
      {"\r\r\n\n\r", "\n\n\n\n"}, {"no breaks", "no breaks"}, {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    normalize_line_breaks(text);
    EXPECT_EQ(text, c.out) << testing::PrintToString(c.in);
    const auto decoded = decode_by_read_order(c.in);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, c.out);
  }
  // Line breaks of the other encodings are unified after decoding.
  EXPECT_EQ(decode_by_read_order(std::string("\xFF\xFE\x2D\x4E\x0D\x00\x0A\x00\x0D\x00", 10))->text,
            "中\n\n");
  EXPECT_EQ(decode_by_read_order("\xD6\xD0\r\n\xCE\xC4\r")->text, "中\n文\n");
}

}  // namespace
}  // namespace quillmere
