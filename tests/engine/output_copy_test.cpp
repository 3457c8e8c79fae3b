// Output copies: their names and their bytes.
#include "engine/output_copy.h"

#include <gtest/gtest.h>

#include <random>

#include "support/temp_dir.h"

namespace quillmere {
namespace {

TEST(OutputCopyPath, StemPlusOkPlusExtension) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {R"(D:\docs\notes.txt)", R"(D:\docs\notesOK.txt)"},
      {R"(D:\docs\backup.tar.gz)", R"(D:\docs\backup.tarOK.gz)"},
      {R"(D:\docs\README)", R"(D:\docs\READMEOK)"},
      {R"(D:\docs\.env)", R"(D:\docs\.envOK)"},
      {R"(D:\docs\v1.2\list)", R"(D:\docs\v1.2\listOK)"},
      {R"(D:\a\xOK.txt)", R"(D:\a\xOKOK.txt)"},
      {"/home/u/v1.2/list", "/home/u/v1.2/listOK"},
      {"/home/u/书.md", "/home/u/书OK.md"},
      {"D:/mixed\\dir.d/file", "D:/mixed\\dir.d/fileOK"},
      {"dir.d\\file", "dir.d\\fileOK"},
      {"..", "..OK"},
      {"...x", "...xOK"},
      {"..a.b", "..aOK.b"},
      {"name.", "nameOK."},
      {"plain", "plainOK"},
  };
  for (const Case& c : cases) EXPECT_EQ(output_copy_path(c.in), c.out) << c.in;
}

TEST(OutputCopyBytes, Utf8WithCrLfAndNothingElse) {
  testing::TempDir dir;
  struct Case {
    std::string text, bytes;
  };
  const Case cases[] = {
      {"", ""},
      {"a\nb", "a\r\nb"},
      {"中\n\n", "中\r\n\r\n"},
      {"\xEF\xBB\xBF"
       "x\n",
       "\xEF\xBB\xBF"
       "x\r\n"},
      {std::string(3 << 20, 'x') + "\n" + std::string(10, 'y'),  // lines beyond one chunk
       std::string(3 << 20, 'x') + "\r\n" + std::string(10, 'y')},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file("out.txt");
    testing::write_bytes(path, "old content that must be replaced entirely");
    detail::write_output_copy(path, c.text);
    EXPECT_EQ(testing::read_bytes(path), c.bytes) << c.text.size();
  }
}

// The writer takes whole blocks at a time and writes whole pages: line feeds at every place
// within and across blocks, pieces cut anywhere (also between a text's bytes that fill the
// buffer exactly), some of them given in the copy's form already, against the same text
// written line feed by line feed.
TEST(OutputCopyBytes, PiecesAnyWhereGiveTheWholeTextsBytes) {
  testing::TempDir dir;
  std::mt19937 random(15);
  for (int round = 0; round < 40; ++round) {
    const size_t size = round < 20 ? random() % 300 : random() % (700 << 10);
    const unsigned one_in = 1 + random() % (round % 4 == 0 ? 2 : 60);
    std::string text;
    for (size_t i = 0; i < size; ++i)
      text += random() % one_in == 0 ? '\n' : static_cast<char>('a' + random() % 3);
    std::string expected;
    for (char c : text) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string path = dir.file("out.txt");
    {
      OutputCopyWriter writer(path);
      for (size_t at = 0; at < text.size();) {
        const size_t piece = std::min<size_t>(
            text.size() - at, random() % 3 == 0 ? random() % 40 : random() % (300 << 10));
        const std::string_view part = std::string_view(text).substr(at, piece);
        if (round % 2 == 1 && random() % 2 == 0) {  // some pieces already in the copy's form
          std::string as_is;
          for (char c : part) as_is += c == '\n' ? std::string("\r\n") : std::string(1, c);
          writer.write_as_is(as_is);
        } else {
          writer.write(part);
        }
        at += piece;
      }
      writer.finish();
    }
    ASSERT_EQ(testing::read_bytes(path), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace quillmere
