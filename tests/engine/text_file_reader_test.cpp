// Reading input files piece by piece, kept whole or streamed, gives exactly what decoding
// the whole file gives.
#include "engine/text_file_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fs/file_io.h"
#include "support/temp_dir.h"
#include "text/line_breaks.h"

namespace quillmere {
namespace {

// The pieces a streamed UTF-8 file hands on, joined.
struct Joined : TextReceiver {
  std::string text;
  int begun = 0;
  bool utf8_bom = false;
  double fraction = 0;
  void begin(const TextStart& start) override {
    ++begun;
    utf8_bom = start.utf8_bom;
  }
  void piece(std::string_view piece, double read) override {
    EXPECT_EQ(begun, 1) << "a piece before begin()";
    EXPECT_GE(read, fraction);
    EXPECT_LT(read, 1.0);
    fraction = read;
    text.append(piece);
  }
  void whole(std::string all) override { text = std::move(all); }
  void abandon() override { text.clear(); }
};

// The same for a receiver that takes pieces of CR LF breaks as they stand: it unifies
// them itself, and counts them.
struct JoinedCrLf : Joined {
  std::size_t as_they_stand = 0;
  bool takes_crlf_pieces() const override { return begun == 1; }
  void crlf_piece(std::string_view bytes, double read) override {
    EXPECT_TRUE(has_only_crlf_breaks(bytes)) << ::testing::PrintToString(std::string(bytes));
    std::string unified(bytes);
    unify_line_breaks(unified);
    piece(unified, read);
    ++as_they_stand;
  }
};

void expect_same_as_whole(const std::string& path, size_t piece) {
  const std::string bytes = read_file_bytes(path);
  const auto whole = detail::decode_by_read_order(bytes);
  const auto pieces = detail::read_text_file(path, piece);
  ASSERT_EQ(whole.has_value(), pieces.has_value()) << "piece " << piece;
  // Each streaming decoder gives what its whole decoder gives.
  const auto as_utf8 = decode_utf8_text(bytes);
  Joined streamed;
  const bool utf8 = stream_utf8_text_file(path, streamed, piece);
  EXPECT_EQ(utf8, as_utf8.has_value()) << "piece " << piece;
  EXPECT_EQ(streamed.begun, utf8 ? 1 : streamed.begun) << "piece " << piece;
  if (utf8) {
    EXPECT_EQ(streamed.text, as_utf8->text) << "piece " << piece;
    EXPECT_EQ(streamed.utf8_bom, as_utf8->utf8_bom) << "piece " << piece;
  } else {  // the next in the read order, streamed
    const auto as_gbk = decode_gbk_text(bytes);
    Joined gbk;
    const bool gbk_fits = stream_gbk_text_file(path, gbk, piece);
    EXPECT_EQ(gbk_fits, as_gbk.has_value()) << "piece " << piece;
    if (gbk_fits) {
      EXPECT_EQ(gbk.begun, 1);
      EXPECT_FALSE(gbk.utf8_bom);
      EXPECT_EQ(gbk.text, as_gbk->text) << "piece " << piece;
    }
  }
  if (!whole) return;
  EXPECT_EQ(encoding_name(pieces->encoding), std::string(encoding_name(whole->encoding)));
  EXPECT_EQ(pieces->text, whole->text) << "piece " << piece;
  EXPECT_EQ(pieces->utf8_bom, whole->utf8_bom) << "piece " << piece;
  EXPECT_EQ(pieces->utf16_big_endian, whole->utf16_big_endian) << "piece " << piece;
  if (!utf8) return;
  EXPECT_EQ(streamed.text, whole->text) << "piece " << piece;
  EXPECT_EQ(streamed.utf8_bom, whole->utf8_bom) << "piece " << piece;
  JoinedCrLf crlf;
  EXPECT_TRUE(stream_utf8_text_file(path, crlf, piece));
  EXPECT_EQ(crlf.text, whole->text) << "piece " << piece << ", CR LF pieces as they stand";
}

// Pieces whose breaks are all CR LF are handed on as they stand, and only those: a piece
// that ends with the CR of a CR LF (the second case's first piece), or starts with its LF
// (its second), or holds a lone CR or LF, is unified first.
TEST(TextFileReader, CrLfPiecesAsTheyStand) {
  testing::TempDir dir;
  const std::string path = dir.file("in.txt");
  struct Case {
    std::string bytes;
    size_t piece;
    size_t as_they_stand;
  };
  const std::string line = std::string(14, 'x') + "\r\n";  // 16 bytes, the smallest piece
  const Case cases[] = {
      {line + line, 16, 2},
      {std::string(15, 'x') + "\r\n" + std::string(13, 'y') + "\r\n" + line, 16, 1},
      {line + "a\nb" + line, 64, 0},  // a lone LF
      {line + "a\rb" + line, 64, 0},  // a lone CR
      {std::string(40, 'z'), 16, 3},
  };
  for (const Case& c : cases) {
    testing::write_bytes(path, c.bytes);
    JoinedCrLf crlf;
    ASSERT_TRUE(stream_utf8_text_file(path, crlf, c.piece));
    std::string unified = c.bytes;
    unify_line_breaks(unified);
    EXPECT_EQ(crlf.text, unified) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(crlf.as_they_stand, c.as_they_stand) << ::testing::PrintToString(c.bytes);
  }
}

// Random files from fragments that cut across pieces everywhere: line breaks of every
// kind, characters of every length, a BOM, and bytes that make the file GBK (with pairs
// and CR LF cut between pieces), UTF-16 or nothing at all, early or late (after line
// breaks were already unified).
TEST(TextFileReader, PiecesGiveWhatTheWholeFileGives) {
  testing::TempDir dir;
  const std::string path = dir.file("in.txt");
  const std::string fragments[] = {"a",        "\r\n", "\r",   "\n",       "中",
                                   "é",        "😀",    "  ",   "\r\r",     "abc",
                                   "\xD6\xD0", "\xFF", "\x80", "\xE4\xB8", std::string("\0", 1),
                                   "\xB0"};
  std::mt19937 rng(5);
  for (int round = 0; round < 600; ++round) {
    std::string bytes = round % 5 == 0 ? "\xEF\xBB\xBF" : "";
    const size_t count = rng() % 60;
    const size_t limit = round % 3 == 0 ? std::size(fragments) : 10;  // most stay UTF-8
    for (size_t i = 0; i < count; ++i) bytes += fragments[rng() % limit];
    testing::write_bytes(path, bytes);
    for (size_t piece : {1, 2, 3, 5, 8, 64, 4096}) {
      SCOPED_TRACE(::testing::PrintToString(bytes));
      expect_same_as_whole(path, piece);
    }
  }
}

TEST(TextFileReader, LargeFilesAndFailures) {
  testing::TempDir dir;
  std::string big;
  for (int i = 0; i < 40000; ++i) big += "第" + std::to_string(i) + "行，甲乙丙 hello\r\n";
  testing::write_bytes(dir.file("big.txt"), big);
  expect_same_as_whole(dir.file("big.txt"), 256 * 1024);
  std::string ascii;  // CR LF lines are unified long before the one GBK character
  for (int i = 0; i < 40000; ++i) ascii += "line " + std::to_string(i) + " hello\r\n";
  testing::write_bytes(dir.file("late.txt"), ascii + "\xD6\xD0");
  const auto late = detail::read_text_file(dir.file("late.txt"));
  ASSERT_TRUE(late);
  EXPECT_STREQ(encoding_name(late->encoding), "gbk");
  EXPECT_TRUE(late->text.ends_with("hello\n中"));
  expect_same_as_whole(dir.file("late.txt"), 256 * 1024);
  std::string gbk;  // 中文, with pairs and CR LF cut by odd piece sizes
  for (int i = 0; i < 60000; ++i) gbk += "\xD6\xD0\xCE\xC4 " + std::to_string(i) + "\r\n";
  testing::write_bytes(dir.file("gbk.txt"), gbk);
  for (size_t piece : {4095, 256 * 1024}) expect_same_as_whole(dir.file("gbk.txt"), piece);
  EXPECT_THROW(detail::read_text_file(dir.file("missing.txt")), FileError);
  EXPECT_THROW(detail::read_text_file(dir.path().string()), FileError);
}

// What the source hands a receiver, as events: each encoding begun, abandoned (after some
// of its text or none) or given whole.
struct Recorded : TextReceiver {
  std::vector<std::string> events;
  std::string text;
  void begin(const TextStart& start) override {
    events.push_back(std::string("begin ") + read_encoding_label(start.read_encoding()));
    text.clear();
  }
  void piece(std::string_view piece, double) override { text.append(piece); }
  void whole(std::string all) override {
    events.push_back("whole");
    text = std::move(all);
  }
  void abandon() override { events.push_back(text.empty() ? "abandon" : "abandon part-way"); }
};

// The source walks the read order, and an encoding that fails part-way is abandoned
// before the next begins: the receiver's text is then that of the next alone.
TEST(TextFileReader, TheSourceBeginsAgainWhenAnEncodingFailsPartWay) {
  testing::TempDir dir;
  const std::string path = dir.file("in.txt");
  std::string utf8_lines;
  for (int i = 0; i < 40000; ++i) utf8_lines += "line " + std::to_string(i) + "\r\n";
  std::string gbk_lines;  // 甲乙 in GBK, also UTF-16LE without surrogates
  while (gbk_lines.size() < (1u << 20)) gbk_lines += "\xBC\xD7\xD2\xD2 lines\r\n";
  const struct {
    const char* what;
    std::string bytes;
    bool fits;
    std::vector<std::string> events;
  } cases[] = {
      {"UTF-8 until a GBK pair at the end",
       utf8_lines + "\xD6\xD0",
       true,
       {"begin UTF-8", "abandon part-way", "begin GBK"}},
      {"GBK until a byte only UTF-16 takes",
       gbk_lines + std::string("\xFF\x00", 2),
       true,
       {"begin GBK", "abandon part-way", "begin UTF-16LE", "whole"}},
      {"GBK until a byte nothing takes",
       gbk_lines + "\xFF",
       false,
       {"begin GBK", "abandon part-way"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::write_bytes(path, c.bytes);
    Recorded recorded;
    EXPECT_EQ(read_text_by_order(path, recorded), c.fits);
    EXPECT_EQ(recorded.events, c.events);
    if (c.fits) {
      EXPECT_EQ(recorded.text, detail::decode_by_read_order(c.bytes)->text);
    }
  }
}

}  // namespace
}  // namespace quillmere
