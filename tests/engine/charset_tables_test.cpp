// The build's charset tables against the build machine's iconv itself: every byte form of
// every set decodes as iconv decodes it, and every code point is written as iconv writes
// it wherever iconv's form reads back as that code point.
#include <iconv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "engine/charset_codec.h"

namespace quillmere {
namespace {

// These tests check the engine's charset tables against the build machine's iconv, one charset
// from kCharsets at a time, using an Iconv wrapper that converts one short byte string per call.
// The decoding test gives both decoders every single byte, every two-byte form with a lead byte of
// 0x80 or above, EUC-JP's 0x8F three-byte forms and GB18030's four-byte forms, and compares the
// UTF-8 results. The encoding test encodes each code point except surrogates and compares the
// result with iconv's form wherever iconv's form reads back as that code point. Each test prints
// at most five mismatches, then fails on their count.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // A failed open only records a failure, so later conversions in the same test still run and
    // report their own differences.
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      ADD_FAILURE() << "no iconv from " << from << " to " << to;
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // All of the bytes converted, or nothing.
  std::optional<std::string> convert(std::string in) {
    // Resets the shift state so that each input starts fresh, whatever an earlier failed call left
    // behind.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // The inputs here are at most four bytes, or one code point's UTF-8; if the output ever
    // overflowed, iconv would fail and the result would be nullopt.
    char out[64];
    char* in_ptr = in.data();
    size_t in_left = in.size();
    char* out_ptr = out;
    size_t out_left = sizeof out;
    // Invalid, incomplete or unconvertible input all return -1, so a lone lead byte gives nullopt
    // rather than a partial result.
    if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1))
      return std::nullopt;
    // The flush call writes any closing shift sequence a stateful encoding needs before the length
    // is taken.
    iconv(cd_, nullptr, nullptr, &out_ptr, &out_left);
    return std::string(out, sizeof out - out_left);
  }

 private:
  iconv_t cd_;
};

const Charset kCharsets[] = {Charset::gbk,    Charset::gb2312,      Charset::gb18030,
                             Charset::big5,   Charset::shift_jis,   Charset::euc_jp,
                             Charset::euc_kr, Charset::windows_1252};

std::string bytes_of(std::initializer_list<unsigned> values) {
  std::string s;
  for (unsigned v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Builds UTF-8 from a code point, for example U+4E2D: 0xE0|0x4 = E4, 0x80|0x38 = B8, 0x80|0x2D =
// AD.
std::string utf8_of(char32_t cp) {
  unsigned char out[4];
  std::size_t n = 0;
  if (cp < 0x80) {
    out[n++] = static_cast<unsigned char>(cp);
  } else if (cp < 0x800) {
    out[n++] = static_cast<unsigned char>(0xC0 | cp >> 6);
    out[n++] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out[n++] = static_cast<unsigned char>(0xE0 | cp >> 12);
    out[n++] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
    out[n++] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  } else {
    out[n++] = static_cast<unsigned char>(0xF0 | cp >> 18);
    out[n++] = static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F));
    out[n++] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
    out[n++] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  }
  return std::string(reinterpret_cast<const char*>(out), n);
}

TEST(CharsetTables, EveryByteFormDecodesAsIconvDecodesIt) {
  for (const Charset charset : kCharsets) {
    const CharsetData& data = charset_data(charset);
    SCOPED_TRACE(data.iconv_name);
    Iconv iconv_decoder("UTF-8", data.iconv_name);
    const CharsetDecoder& decoder = charset_decoder(charset);
    int differences = 0;
    const auto compare = [&](const std::string& bytes) {
      // Mismatches are counted in full, but only the first five byte strings are printed, so one
      // bad table cannot flood the log.
      if (decoder.decode(bytes) == iconv_decoder.convert(bytes)) return;
      if (++differences <= 5) ADD_FAILURE() << ::testing::PrintToString(bytes);
    };
    for (unsigned first = 0; first < 256; ++first) {
      compare(bytes_of({first}));
      // The inner loop runs only for lead bytes of 0x80 or above, so ASCII bytes are checked
      // alone.
      for (unsigned second = 0; first >= 0x80 && second < 256; ++second)
        compare(bytes_of({first, second}));
    }
    if (charset == Charset::euc_jp) {
      for (unsigned second = 0x80; second < 256; ++second)
        for (unsigned third = 0x80; third < 256; ++third) compare(bytes_of({0x8F, second, third}));
    }
    if (charset == Charset::gb18030) {
      for (unsigned b1 = 0x81; b1 <= 0xFE; ++b1)
        for (unsigned b2 = 0x30; b2 <= 0x39; ++b2)
          for (unsigned b3 = 0x81; b3 <= 0xFE; ++b3)
            for (unsigned b4 = 0x30; b4 <= 0x39; ++b4) compare(bytes_of({b1, b2, b3, b4}));
    }
    EXPECT_EQ(differences, 0);
  }
}

TEST(CharsetTables, EveryCodePointIsWrittenAsIconvWritesIt) {
  for (const Charset charset : kCharsets) {
    const CharsetData& data = charset_data(charset);
    SCOPED_TRACE(data.iconv_name);
    Iconv iconv_encoder(data.iconv_name, "UTF-8");
    const CharsetDecoder& decoder = charset_decoder(charset);
    const CharsetEncoder& encoder = charset_encoder(charset);
    int differences = 0;
    // Only GB18030 is checked beyond U+FFFF; every other set stops at the end of the BMP.
    const char32_t last = charset == Charset::gb18030 ? 0x10FFFF : 0xFFFF;
    for (char32_t cp = 1; cp <= last; ++cp) {
      // Surrogates have no UTF-8 form of their own, so there is nothing to give iconv.
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      const std::string utf8 = utf8_of(cp);
      unsigned char bytes[4];
      const std::size_t length = encoder.encode(cp, bytes);
      const std::string ours(reinterpret_cast<const char*>(bytes), length);
      // iconv's form, where it reads back as the code point (not one of its fallbacks).
      std::optional<std::string> theirs = iconv_encoder.convert(utf8);
      // iconv's form is dropped when our decoder does not read it back as the same UTF-8, so an
      // iconv fallback mapping does not count against our table.
      if (theirs && decoder.decode(*theirs) != utf8) theirs.reset();
      // A length of 0 means we have no form, so iconv must have none either; otherwise our bytes
      // must decode back to the code point and equal iconv's kept form, if any.
      const bool same =
          length == 0 ? !theirs : decoder.decode(ours) == utf8 && (!theirs || ours == *theirs);
      if (!same && ++differences <= 5)
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << ": ours "
                      << ::testing::PrintToString(ours) << ", iconv's "
                      << ::testing::PrintToString(theirs.value_or("(none)"));
    }
    EXPECT_EQ(differences, 0);
  }
}

}  // namespace
}  // namespace quillmere
