// Every encoding the program reads and writes, on the checked-in fixtures (one short text
// of real prose in each, fixtures/encodings/make_fixtures.sh): the same bytes give the same
// text and the same text the same bytes, on Linux and under Wine alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/copy_encoding.h"
#include "engine/decoding.h"
#include "engine/output_copy.h"
#include "engine/text_file_reader.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
const fs::path kFixtures = QUILLMERE_ENCODING_FIXTURES;

std::string fixture_bytes(const std::string& name) {
  return testing::read_bytes((kFixtures / name).string());
}

// The text the source hands over, kept whole.
struct Kept : TextReceiver {
  std::optional<TextStart> start;
  std::string text;
  void begin(const TextStart& s) override {
    start = s;
    text.clear();
  }
  void piece(std::string_view piece, double) override { text.append(piece); }
  void whole(std::string all) override { text = std::move(all); }
  void abandon() override {
    start.reset();
    text.clear();
  }
};

struct Fixture {
  const char* name;
  ReadChoice choice;
  const char* label;
  std::optional<Charset> charset;  // the set its bytes are in, for the copies
};

const Fixture kEveryEncoding[] = {
    {"gbk", ReadChoice::gbk, "GBK", Charset::gbk},
    {"gb18030", ReadChoice::gb18030, "GB18030", Charset::gb18030},
    {"big5", ReadChoice::big5, "Big5", Charset::big5},
    {"shift_jis", ReadChoice::shift_jis, "Shift_JIS", Charset::shift_jis},
    {"euc_jp", ReadChoice::euc_jp, "EUC-JP", Charset::euc_jp},
    {"euc_kr", ReadChoice::euc_kr, "EUC-KR", Charset::euc_kr},
    {"windows_1252", ReadChoice::windows_1252, "Windows-1252", Charset::windows_1252},
    {"utf16le_nobom", ReadChoice::utf16le, "UTF-16LE", std::nullopt},
    {"utf16be_nobom", ReadChoice::utf16be, "UTF-16BE", std::nullopt},
};

TEST(EncodingFixtures, EachChosenEncodingReadsItsFixture) {
  for (const Fixture& f : kEveryEncoding) {
    SCOPED_TRACE(f.name);
    const std::string path = (kFixtures / (std::string(f.name) + ".txt")).string();
    Kept kept;
    ASSERT_TRUE(read_text_by_order(path, kept, read_order(f.choice)));
    EXPECT_STREQ(read_encoding_label(kept.start->read_encoding()), f.label);
    EXPECT_EQ(kept.text, fixture_bytes(std::string(f.name) + ".utf8"));
    EXPECT_EQ(kept.start->first_break, LineBreak::crlf);
  }
}

// The copy of each fixture's text in the fixture's own set, with CR LF, is the fixture: the
// encoder writes the forms iconv writes.
TEST(EncodingFixtures, CopiesInEachSetAreTheFixturesBytes) {
  testing::TempDir dir;
  for (const Fixture& f : kEveryEncoding) {
    SCOPED_TRACE(f.name);
    CopyForm form;
    if (f.charset) {
      form.target = CopyForm::Target::charset;
      form.charset = *f.charset;
    } else {
      form.target =
          f.choice == ReadChoice::utf16le ? CopyForm::Target::utf16le : CopyForm::Target::utf16be;
    }
    const std::string copy = dir.file(std::string(f.name) + "OK.txt");
    detail::write_output_copy(copy, fixture_bytes(std::string(f.name) + ".utf8"), form);
    EXPECT_EQ(testing::read_bytes(copy), fixture_bytes(std::string(f.name) + ".txt"));
  }
}

// The read order's two mends: GB18030 after GB2312 (its four-byte forms made the file
// unreadable), and UTF-16 without a mark by its NULs before the order (ASCII text in
// UTF-16LE was read as UTF-8 with its NULs kept).
TEST(EncodingFixtures, TheReadOrderReadsGb18030AndUtf16WithoutAMark) {
  const struct {
    const char* name;
    const char* label;
  } cases[] = {
      {"gb18030", "GB18030"},
      {"utf16le_nobom", "UTF-16LE"},
      {"utf16be_nobom", "UTF-16BE"},
      {"gbk", "GBK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Kept kept;
    ASSERT_TRUE(read_text_by_order((kFixtures / (std::string(c.name) + ".txt")).string(), kept));
    EXPECT_STREQ(read_encoding_label(kept.start->read_encoding()), c.label);
    EXPECT_EQ(kept.text, fixture_bytes(std::string(c.name) + ".utf8"));
  }
}

// A chosen encoding is the only one tried: bytes it does not take read as nothing.
TEST(EncodingFixtures, AChosenEncodingThatDoesNotFitReadsNothing) {
  testing::TempDir dir;
  const struct {
    const char* what;
    std::string bytes;
    ReadChoice choice;
  } cases[] = {
      {"GB18030's four-byte forms as GBK", fixture_bytes("gb18030.txt"), ReadChoice::gbk},
      {"Shift_JIS as UTF-8", fixture_bytes("shift_jis.txt"), ReadChoice::utf8},
      {"an odd length as UTF-16LE", "abc", ReadChoice::utf16le},
      {"an unpaired surrogate as UTF-16BE", std::string("\xD8\x3D\x00\x41", 4),
       ReadChoice::utf16be},
      {"81, which CP1252 leaves out", "a\x81", ReadChoice::windows_1252},
      {"an EUC-JP lead byte at the end", "a\xB6", ReadChoice::euc_jp},
      {"EUC-JP's 8F and a byte that ends no form", "\x8F\xB0\x41", ReadChoice::euc_jp},
      {"a Big5 lead byte at the end", "\xA4", ReadChoice::big5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::write_bytes(dir.file("in.txt"), c.bytes);
    Kept kept;
    EXPECT_FALSE(read_text_by_order(dir.file("in.txt"), kept, read_order(c.choice)));
  }
}

}  // namespace
}  // namespace quillmere
