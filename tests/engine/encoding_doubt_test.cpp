// The doubt about a GB-family read, on real prose (fixtures/encoding_doubt, see its
// README.md) and on look-alikes, and the outcome of a conversion that carries it.
#include "engine/encoding_doubt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::write_bytes;

std::string fixture(const std::string& name) {
  return read_bytes(std::string(QUILLMERE_DOUBT_FIXTURES) + "/" + name);
}

// The bytes cut into pieces of whole lines of about `size` bytes each.
std::vector<std::string> pieces_of_lines(const std::string& bytes, std::size_t size) {
  std::vector<std::string> pieces;
  std::string piece;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
    piece.append(bytes, at, end - at);
    at = end;
    if (piece.size() >= size) pieces.push_back(std::exchange(piece, {}));
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// Chinese prose in each GB encoding, Simplified and Traditional, is never doubted: whole,
// and in pieces down to a short paragraph.
TEST(EncodingDoubt, ChineseProseInTheGbFamilyIsNotDoubted) {
  struct Case {
    const char* file;
    ReadEncoding read;
    bool gb18030;
  };
  for (const Case& c :
       {Case{"zh_CN.gb2312", ReadEncoding::gb2312, false},
        Case{"zh_CN.gbk", ReadEncoding::gbk, false}, Case{"zh_CN.gb18030", ReadEncoding::gbk, true},
        Case{"zh_CN_short.gbk", ReadEncoding::gbk, false},
        Case{"zh_TW.gbk", ReadEncoding::gbk, false}}) {
    SCOPED_TRACE(c.file);
    const std::string bytes = fixture(c.file);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(encoding_doubt(c.read, bytes), std::nullopt);
    for (const std::size_t size : {std::size_t{150}, std::size_t{400}, std::size_t{2000}}) {
      for (const std::string& piece : pieces_of_lines(bytes, size)) {
        EXPECT_EQ(gb_family_doubt(piece, c.gb18030), std::nullopt) << piece;
      }
    }
  }
}

// A few hundred bytes of real prose of another family are doubted, with what they are.
TEST(EncodingDoubt, ProseOfOtherFamiliesIsDoubted) {
  struct Case {
    const char* file;
    EncodingDoubt doubt;
  };
  for (const Case& c :
       {Case{"zh_TW.big5", EncodingDoubt::big5}, Case{"ja.shift_jis", EncodingDoubt::shift_jis},
        Case{"ja.euc_jp", EncodingDoubt::euc_jp}, Case{"ko.euc_kr", EncodingDoubt::euc_kr}}) {
    SCOPED_TRACE(c.file);
    const std::string bytes = fixture(c.file);
    ASSERT_LT(bytes.size(), 600u);
    EXPECT_EQ(encoding_doubt(ReadEncoding::gbk, bytes), c.doubt);
    EXPECT_EQ(encoding_doubt(ReadEncoding::gb2312, bytes), c.doubt);
    EXPECT_EQ(gb_family_doubt(bytes, true), c.doubt);
    // Only GB-family reads are doubted.
    EXPECT_EQ(encoding_doubt(ReadEncoding::utf16le, bytes), std::nullopt);
    EXPECT_EQ(encoding_doubt(ReadEncoding::utf8, bytes), std::nullopt);
  }
}

// What the detector names but should not be trusted: too little text to tell, UTF-16 by a
// byte-order mark, and a guess the bytes cannot hold.
TEST(EncodingDoubt, LookAlikes) {
  const std::string euc_kr = fixture("ko.euc_kr");
  // The first line or two of the Korean text: fewer than kDetectorMinimum bytes above 0x7F.
  std::string little = euc_kr.substr(0, euc_kr.find('\n', euc_kr.find('\n') + 1) + 1);
  std::size_t high = 0;
  for (const char ch : little) high += static_cast<unsigned char>(ch) >= 0x80 ? 1 : 0;
  ASSERT_LT(high, kDetectorMinimum);
  EXPECT_EQ(detector_doubt(little), std::nullopt);
  // UTF-16 by its mark, in either order.
  EXPECT_EQ(detector_doubt(std::string("\xFF\xFE", 2) + std::string(64, '\x8A')),
            EncodingDoubt::utf16le);
  EXPECT_EQ(detector_doubt(std::string("\xFE\xFF", 2) + std::string(64, '\x8A')),
            EncodingDoubt::utf16be);
  // The Korean text ending in a GBK pair that EUC-KR has no room for (B0 80: UHC's second
  // bytes skip 0x80): the detector still says UHC, but the bytes cannot be that; with a
  // pair UHC has (B0 41) they can.
  EXPECT_EQ(detected_charset(euc_kr + "\xB0\x80"), "UHC");
  EXPECT_EQ(detector_doubt(euc_kr + "\xB0\x80"), std::nullopt);
  EXPECT_EQ(detector_doubt(euc_kr + "\xB0\x41"), EncodingDoubt::euc_kr);
  // Likewise Big5, whose second bytes skip 0x7F to 0xA0.
  const std::string big5 = fixture("zh_TW.big5");
  EXPECT_EQ(detected_charset(big5 + "\xB0\x80"), "BIG5");
  EXPECT_EQ(detector_doubt(big5 + "\xB0\x80"), std::nullopt);
}

// Four-byte sequences are frequent when at least kFourByteMinimum of them make up at least
// a kFourByteShare-th of the multi-byte characters.
TEST(EncodingDoubt, Gb18030FourByteSequences) {
  const std::string four = "\x81\x30\x81\x30";  // U+0080
  const std::string two = "\xD6\xD0";           // 中
  struct Case {
    std::string bytes;
    bool frequent;
  };
  const std::vector<Case> cases = {
      {fixture("zh_CN.gb18030"), false},  // real prose: a few rare symbols
      {four + four + four, false},        // too few to tell
      {four + four + four + four, true},
      {four + four + four + four + two + two + two + two + two + two + two + two + two + two + two +
           two,
       true},  // one in four
      {four + four + four + four + two + two + two + two + two + two + two + two + two + two + two +
           two + two,
       false},
      {"a1b2" + four + "c3" + four + "\r\n" + four + four, true},  // ASCII does not count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gb18030_four_byte_frequent(c.bytes), c.frequent) << c.bytes.size();
  }
  EXPECT_EQ(gb_family_doubt(four + four + four + four, true), EncodingDoubt::not_gb18030);
  EXPECT_EQ(gb_family_doubt(four + four + four + four, false), std::nullopt);
}

// A doubted file is converted as read; its outcome carries the doubt, in a run as in a dry
// run. Files of other reads carry none.
TEST(EncodingDoubt, ConversionOutcomeCarriesTheDoubt) {
  testing::TempDir dir;
  write_bytes(dir.file("ko.txt"), fixture("ko.euc_kr"));
  write_bytes(dir.file("zh.txt"), fixture("zh_CN.gbk"));
  write_bytes(dir.file("utf8.txt"), "中文\n");
  const std::vector<std::string> paths = {dir.file("ko.txt"), dir.file("zh.txt"),
                                          dir.file("utf8.txt")};
  for (const bool write : {false, true}) {
    SCOPED_TRACE(write);
    ConversionOptions options;
    options.write_copies = write;
    RunObserver quiet;
    const RunSummary summary = convert_files(paths, {{"中", "甲"}}, options, quiet);
    ASSERT_EQ(summary.files.size(), 3u);
    EXPECT_EQ(summary.files[0].encoding, ReadEncoding::gbk);
    EXPECT_TRUE(summary.files[0].converted());
    EXPECT_EQ(summary.files[0].doubt, EncodingDoubt::euc_kr);
    EXPECT_EQ(summary.files[1].encoding, ReadEncoding::gbk);
    EXPECT_EQ(summary.files[1].doubt, std::nullopt);
    EXPECT_EQ(summary.files[2].doubt, std::nullopt);
    EXPECT_EQ(std::filesystem::exists(dir.file("koOK.txt")), write);
  }
}

}  // namespace
}  // namespace quillmere
