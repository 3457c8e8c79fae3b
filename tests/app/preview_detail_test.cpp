// The detail area's text of one previewed file: numbered lines before and after, marks.
#include "app/preview/preview_detail.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Texts = std::vector<std::string>;

// Joins all runs into the text the detail area would show.
std::string whole_text(const std::vector<DetailRun>& runs) {
  std::string text;
  for (const DetailRun& run : runs) text += run.text;
  return text;
}

// Collects, in order, the texts of the runs that carry one mark, to check which pieces get tagged.
Texts marked(const std::vector<DetailRun>& runs, DetailMark mark) {
  Texts texts;
  for (const DetailRun& run : runs) {
    if (run.mark == mark) texts.push_back(run.text);
  }
  return texts;
}

// Lets a test write a PiecedLine as a braced list inside a change.
PiecedLine line(std::initializer_list<LinePiece> pieces) {
  return pieces;
}

TEST(PreviewDetail, LinesBeforeThenAfterWithNumbersOfOneWidth) {
  LineChanges changes;
  // Each change holds its first line number before and after, then the removed lines and the
  // inserted lines.
  changes.changes.push_back(
      {9, 9, {line({{"第九行", false}, {"甲", true}})}, {line({{"第九行", false}, {"乙", true}})}});
  changes.changes.push_back(
      {12, 12, {line({{"旧", true}, {"尾", false}})}, {line({{"新的", true}, {"尾", false}})}});
  changes.lines = 2;
  // Numbers are padded to the width of the largest, 12, so 9 shows as " 9"; a blank line separates
  // changes, and the "│ " separator belongs to the line_number run.
  const std::vector<DetailRun> runs = changed_lines_text(changes);
  EXPECT_EQ(whole_text(runs),
            "-  9 │ 第九行甲\n"
            "+  9 │ 第九行乙\n"
            "\n"
            "- 12 │ 旧尾\n"
            "+ 12 │ 新的尾\n");
  EXPECT_EQ(marked(runs, DetailMark::removed), Texts({"甲", "旧"}));
  EXPECT_EQ(marked(runs, DetailMark::inserted), Texts({"乙", "新的"}));
  EXPECT_EQ(marked(runs, DetailMark::line_number),
            Texts({"-  9 │ ", "+  9 │ ", "- 12 │ ", "+ 12 │ "}));
  EXPECT_TRUE(marked(runs, DetailMark::note).empty());
}

// Lines merged into one: each removed line break shows as a removed "↵".
TEST(PreviewDetail, RemovedLineBreaksShowAsMarks) {
  LineChanges changes;
  changes.changes.push_back(
      {2,
       2,
       {line({{"他", false}, {"第一次", true}, {"", true}}), line({{"天色已晚", true}, {"", true}}),
        line({{"第二章", true}, {" 归来", false}})},
       {line({{"他", false}, {"【章】", true}, {" 归来", false}})}});
  changes.lines = 3;
  // With more set, a note after a blank line names the count of lines shown, here 3.
  changes.more = true;
  const std::vector<DetailRun> runs = changed_lines_text(changes);
  EXPECT_EQ(whole_text(runs),
            "- 2 │ 他第一次↵\n"
            "- 3 │ 天色已晚↵\n"
            "- 4 │ 第二章 归来\n"
            "+ 2 │ 他【章】 归来\n"
            "\n"
            "……只显示前 3 个改动的行，后面还有改动\n");
  EXPECT_EQ(marked(runs, DetailMark::removed), Texts({"第一次", "↵", "天色已晚", "↵", "第二章"}));
  EXPECT_EQ(marked(runs, DetailMark::inserted), Texts({"【章】"}));
  EXPECT_EQ(marked(runs, DetailMark::note).size(), 1u);
}

TEST(PreviewDetail, InsertedLinesHaveOnlyAnAfterSide) {
  LineChanges changes;
  // An empty before side gives only a "+" line, and the trailing empty inserted piece shows as an
  // inserted "↵".
  changes.changes.push_back({4, 4, {}, {line({{"新行", true}, {"", true}})}});
  changes.lines = 1;
  const std::vector<DetailRun> runs = changed_lines_text(changes);
  EXPECT_EQ(whole_text(runs), "+ 4 │ 新行↵\n");
  EXPECT_EQ(marked(runs, DetailMark::inserted), Texts({"新行", "↵"}));
}

}  // namespace
}  // namespace quillmere
