// Decoding: the read-encoding order, BOMs and line breaks.
#include "engine/decoding.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text_file_reader.h"
#include "text/line_breaks.h"

namespace quillmere {
namespace {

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
       Encoding::utf8, "中"},  // the mark is kept apart
      {"\xD6\xD0\xCE\xC4", Encoding::gbk, "中文"},
      {"\x80", Encoding::gbk, "€"},           // as code page 936
      {"ab\x81\x40", Encoding::gbk, "ab丂"},  // spoiled UTF-8
      {std::string("\xFF\xFE\x2D\x4E\x87\x65", 6), Encoding::utf16, "中文"},
      {std::string("\xFE\xFF\x4E\x2D\x65\x87", 6), Encoding::utf16, "中文"},
      {std::string("\x91\x03\x3D\xD8\x01\xDE", 6), Encoding::utf16, "Α😁"},  // no BOM: LE
      // GB18030's four-byte forms, in the basic plane and beyond it: GBK does not take them.
      {"\x81\x30\x81\x30", Encoding::gb18030, "\u0080"},
      {"\xD6\xD0\x95\x32\x82\x36", Encoding::gb18030, "中𠀀"},
      // NULs at one parity, at least 1 % of the units: UTF-16 before the order, although
      // the bytes are UTF-8 too.
      {std::string("a\0b\0\r\0\n\0", 8), Encoding::utf16, "ab\n"},
      {std::string("\0a\0b", 4), Encoding::utf16, "ab"},
      {std::string("a\0\0b", 4), Encoding::utf8, std::string("a\0\0b", 4)},  // both parities
  };
  for (const Case& c : cases) {
    const auto decoded = detail::decode_by_read_order(c.bytes);
    ASSERT_TRUE(decoded) << testing::PrintToString(c.bytes);
    EXPECT_EQ(encoding_name(decoded->encoding), std::string(encoding_name(c.encoding)))
        << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded->text, c.text);
  }
}

// A UTF-8 byte-order mark is kept apart from the text, so that rules see the first line
// as it is; anything else that starts with the same bytes is decoded as it is.
TEST(ReadEncodingOrder, Utf8ByteOrderMarkIsKeptApartFromTheText) {
  const auto marked = detail::decode_by_read_order("\xEF\xBB\xBF第一章\r\n");
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->text, "第一章\n");
  EXPECT_TRUE(marked->utf8_bom);
  const auto plain = detail::decode_by_read_order("第一章\n\xEF\xBB\xBF");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->utf8_bom);
  EXPECT_EQ(plain->text, "第一章\n\xEF\xBB\xBF");
  const auto not_utf8 = detail::decode_by_read_order("\xEF\xBB\xBF\xD6\xD0\xCE");
  ASSERT_TRUE(not_utf8);
  EXPECT_NE(not_utf8->encoding, Encoding::utf8);
  EXPECT_FALSE(not_utf8->utf8_bom);
}

TEST(ReadEncodingOrder, FailsWhenNothingFits) {
  const std::string cases[] = {
      std::string("\x91\x03\x3D", 3),              // odd length
      std::string("\x91\x03\x3D\xD8", 4),          // high surrogate at the end
      std::string("\x91\x03\x01\xDE", 4),          // lone low surrogate
      std::string("\x91\x03\x3D\xD8\x41\x00", 6),  // high surrogate without its pair
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(detail::decode_by_read_order(bytes)) << testing::PrintToString(bytes);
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
      unify_line_breaks(*expected);
      const auto decoded = detail::decode_by_read_order(bytes);
      ASSERT_TRUE(decoded);
      EXPECT_STREQ(encoding_name(decoded->encoding), "gbk");
      EXPECT_EQ(decoded->text, *expected) << ::testing::PrintToString(bytes);
    }
  }
}

TEST(ReadEncodingOrder, UnifiesLineBreaks) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},   {"a\rb\r", "a\nb\n"},       {"a\nb", "a\nb"},
      {"\r\r\n\n\r", "\n\n\n\n"}, {"no breaks", "no breaks"}, {"", ""},
  };
  for (const Case& c : cases) {
    const auto decoded = detail::decode_by_read_order(c.in);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, c.out);
  }
  // Line breaks of the other encodings are unified after decoding.
  const std::string utf16("\xFF\xFE\x2D\x4E\x0D\x00\x0A\x00\x0D\x00", 10);
  EXPECT_EQ(detail::decode_by_read_order(utf16)->text, "中\n\n");
  EXPECT_EQ(detail::decode_by_read_order("\xD6\xD0\r\n\xCE\xC4\r")->text, "中\n文\n");
}

}  // namespace
}  // namespace quillmere
