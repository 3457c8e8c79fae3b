// The words of the preview window: outcomes, progress, totals, the shown end of a path.
#include "app/preview/preview_texts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quillmere {
namespace {

TEST(PreviewTexts, EachOutcomeInWords) {
  // A failure that names rule 1, its find text "a(" and position 2; the outcome words carry all
  // three.
  const Failure invalid_pattern{  // 114: PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS
      InvalidPattern{2, 114, "missing closing parenthesis"}, FailingRule{1, "a("}};
  struct Case {
    FileOutcome outcome;
    std::string words;
  };
  // Only the failed outcomes carry a Failure, and their words come from its cause; the others map
  // to a fixed word each.
  const Case cases[] = {
      {{"/a", FileResult::changed}, "将转换"},
      {{"/a", FileResult::unchanged}, "无变化"},
      {{"/a", FileResult::missing}, "文件不存在"},
      {{"/a", FileResult::undecodable}, "无法读取"},
      {{"/a", FileResult::failed, invalid_pattern},
       "出错：规则 1「a(」的正则表达式无效（位置 2）：缺少右括号 )"},
      {{"/a", FileResult::failed, Failure{IsFolder{"/a"}, {}}},
       "出错：无法读取 /a: 这是一个文件夹，不是文件"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(preview_outcome_text(c.outcome), c.words);
  }
}

// The window groups the digits of every count it shows; a 500 MB file can have hundreds of
// millions of replacements.
TEST(PreviewTexts, CountsShowTheirDigitsInGroupsOfThree) {
  // The last case is the largest std::size_t, so grouping holds across the whole range.
  const struct {
    std::size_t count;
    const char* shown;
  } cases[] = {
      {0, "0"},           {7, "7"},
      {999, "999"},       {1000, "1,000"},
      {65536, "65,536"},  {100000, "100,000"},
      {999999, "999,999"}, {1000000, "1,000,000"},
      {138654656, "138,654,656"},
      {18446744073709551615u, "18,446,744,073,709,551,615"},
  };
  for (const auto& c : cases) EXPECT_EQ(grouped_digits(c.count), c.shown) << c.count;
}

TEST(PreviewTexts, ProgressCountsFilesAndThePercentOfALargeOne) {
  // Without the third argument no percent part is shown; file counts are grouped as well.
  EXPECT_EQ(preview_progress_text(3, 10), "预览中... 3/10");
  EXPECT_EQ(preview_progress_text(1999, 2001, 45), "预览中... 1,999/2,001 (45%)");
}

TEST(PreviewTexts, TotalsCountFilesByOutcomeAndAddUpTheReplacements) {
  RunSummary totals;
  // Names each file after the count already added; only converted outcomes get a replacement
  // count, so the others add nothing to the total.
  const auto add = [&totals](FileResult result, std::size_t replacements) {
    FileOutcome file("/f" + std::to_string(totals.files.size()), result);
    if (file.converted()) file.replacements_by_rule = {replacements};
    totals.files.push_back(std::move(file));
  };
  add(FileResult::changed, 30);
  add(FileResult::changed, 7);
  add(FileResult::unchanged, 0);
  add(FileResult::missing, 0);
  add(FileResult::failed, 0);
  // Missing and failed files both count under 失败, giving 2; the replacements add up to 30 + 7 =
  // 37.
  EXPECT_EQ(preview_totals_text(totals),
            "共 5 个文件：将转换 2 个，无变化 1 个，失败 2 个；共 37 处替换");
  add(FileResult::changed, 138654656);
  // 37 + 138654656 = 138654693, shown grouped.
  EXPECT_EQ(preview_totals_text(totals),
            "共 6 个文件：将转换 3 个，无变化 1 个，失败 2 个；共 138,654,693 处替换");
  EXPECT_EQ(more_changes_note(500), "……只显示前 500 个改动的行，后面还有改动");
  EXPECT_EQ(preview_failure_text(std::runtime_error("disk gone")), "预览过程出错: disk gone");
}

// The end of a long path is what tells files apart; the cut never splits a character.
TEST(PreviewTexts, LongPathsShowTheirEnd) {
  struct Case {
    std::string path;
    std::size_t max_chars;
    std::string shown;
  };
  // max_chars counts characters: "/文件夹/小说.txt" is eleven, "…/小说.txt" fits eight, and at seven the
  // separator goes too; with a limit of 1 "/x" stays whole rather than shorter than its name.
  const Case cases[] = {
      {"/a/b.txt", 8, "/a/b.txt"},
      {"/a/b.txt", 7, "…/b.txt"},
      {"/文件夹/小说.txt", 8, "…/小说.txt"},
      {"/文件夹/小说.txt", 7, "…小说.txt"},
      {"/x", 1, "/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.max_chars));
    EXPECT_EQ(path_tail(c.path, c.max_chars), c.shown);
  }
}

// The encoding column: the label, and what a doubted file more likely is.
TEST(PreviewTexts, EncodingColumnWithTheDoubt) {
  FileOutcome outcome{"a.txt", FileResult::unchanged, std::nullopt};
  // Without an encoding the column is empty; a doubt adds the likelier reading in full-width
  // parentheses after the label.
  EXPECT_EQ(preview_encoding_text(outcome), "");
  outcome.encoding = ReadEncoding::gbk;
  EXPECT_EQ(preview_encoding_text(outcome), "GBK");
  outcome.doubt = EncodingDoubt::big5;
  EXPECT_EQ(preview_encoding_text(outcome), "GBK（疑似 Big5）");
  outcome.encoding = ReadEncoding::gb2312;
  outcome.doubt = EncodingDoubt::utf16le;
  EXPECT_EQ(preview_encoding_text(outcome), "GB2312（疑似 UTF-16LE）");
  outcome.doubt = EncodingDoubt::not_gb18030;
  EXPECT_EQ(preview_encoding_text(outcome), "GB2312（疑似不是 GB18030）");
}

}  // namespace
}  // namespace quillmere
