// Conversion rules: each configuration converts a copy as OpenCC's own command-line tool
// converts the same text (Debian's opencc, run here), counts the lines it changed, and
// takes its place in the order among plain and pattern rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/chinese_converter.h"
#include "engine/conversion_run.h"
#include "support/crlf_text.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::with_crlf;
using testing::write_bytes;

// Simplified, Traditional, Taiwan and Hong Kong forms, phrases the phrase dictionaries
// know, and lines no configuration changes (Latin text, an empty line).
const char* const kMixedText =
    "简体中文的头发和后来的干部，鼠标、软件、内存、打印机\n"
    "繁體中文的頭髮和後來的幹部，滑鼠、軟體、記憶體、印表機\n"
    "\n"
    "Plain ASCII line 123\n"
    "着装裡面羣衆僞造綫路、裏面着衣麪條\n"
    "香港的電腦網絡，台灣的電腦網路；乾隆皇帝、乾燥、理髮店\n"
    "最后一行没有换行符";

std::size_t differing_lines(const std::string& a, const std::string& b) {
  std::size_t from_a = 0;
  std::size_t from_b = 0;
  std::size_t differ = 0;
  while (from_a <= a.size() || from_b <= b.size()) {
    const std::size_t end_a = std::min(a.find('\n', from_a), a.size());
    const std::size_t end_b = std::min(b.find('\n', from_b), b.size());
    const std::string line_a = from_a <= a.size() ? a.substr(from_a, end_a - from_a) : "";
    const std::string line_b = from_b <= b.size() ? b.substr(from_b, end_b - from_b) : "";
    if (line_a != line_b) ++differ;
    from_a = end_a + 1;
    from_b = end_b + 1;
  }
  return differ;
}

// What `opencc -c NAME.json` makes of the file at `in`.
std::string opencc_tool_output(const testing::TempDir& dir, const std::string& name,
                               const std::string& in) {
  const std::string out = dir.file("tool-" + name + ".txt");
  const std::string command =
      "opencc -c " + name + ".json -i '" + in + "' -o '" + out + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "(opencc " + name + " failed)";
  return read_bytes(out);
}

TEST(ChineseConversion, EachConfigurationConvertsAsTheLibrarysToolAndCountsChangedLines) {
  testing::TempDir dir;
  const std::string in = dir.file("in.txt");
  write_bytes(in, kMixedText);
  for (const ChineseConversion conversion : kChineseConversions) {
    const std::string name(conversion_name(conversion));
    SCOPED_TRACE(name);
    const std::string expected = opencc_tool_output(dir, name, in);
    ASSERT_NE(expected, kMixedText);  // every configuration changes some line of it
    RunObserver quiet;
    const RunSummary summary =
        convert_files({in}, {Rule{.convert = conversion}}, ConversionOptions{}, quiet);
    ASSERT_EQ(summary.files.size(), 1u);
    const FileOutcome& file = summary.files[0];
    ASSERT_TRUE(file.converted()) << (file.failure ? technical_text(*file.failure) : "");
    EXPECT_EQ(read_bytes(dir.file("inOK.txt")), with_crlf(expected));
    EXPECT_EQ(file.replacements_by_rule,
              std::vector<std::size_t>{differing_lines(kMixedText, expected)});
  }
}

TEST(ChineseConversion, TakesItsPlaceAmongPlainAndPatternRules) {
  testing::TempDir dir;
  const std::string in = dir.file("in.txt");
  write_bytes(in, "X\n無關\nabc\n");
  const RuleSet rules = {
      {"X", "頭髮"},                            // plain: Traditional text in
      Rule{.convert = ChineseConversion::t2s},  // 頭髮 → 头发, 無關 → 无关
      {.find = "头(发)", .replace = "首\\1", .mode = SearchMode::pattern},  // sees 头发
      Rule{.enabled = false, .convert = ChineseConversion::s2t},            // kept, not applied
      {"abc", "后"},  // after the conversion: stays 后
  };
  RunObserver quiet;
  const RunSummary summary = convert_files({in}, rules, ConversionOptions{}, quiet);
  ASSERT_EQ(summary.files.size(), 1u);
  const FileOutcome& file = summary.files[0];
  ASSERT_TRUE(file.converted()) << (file.failure ? technical_text(*file.failure) : "");
  EXPECT_EQ(read_bytes(dir.file("inOK.txt")), "首发\r\n无关\r\n后\r\n");
  EXPECT_EQ(file.replacements_by_rule, (std::vector<std::size_t>{1, 2, 1, 0, 1}));
  EXPECT_EQ(summary.replacements(), 5u);
}

TEST(ChineseConversion, AConvertedTextMatchesTheWholeTextsConversionPieceByPiece) {
  // Longer than a piece: the pieces end at line ends, so nothing differs from converting
  // the whole text at once, and every line is counted once.
  std::string text;
  for (int i = 0; i < 25000; ++i) text += "後來的頭髮與乾燥的天氣 line " + std::to_string(i) + "\n";
  const auto converter = ChineseConverter::of(ChineseConversion::t2s);
  const auto converted = converter->convert_counting(text, nullptr);
  ASSERT_TRUE(converted);
  EXPECT_GT(text.size(), std::size_t{1} << 20);
  EXPECT_EQ(converted->text, converter->convert(text));
  EXPECT_EQ(converted->changed_lines, 25000u);
}

}  // namespace
}  // namespace quillmere
