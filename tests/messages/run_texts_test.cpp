// What the window says during and after a run: progress and closing statuses.
#include "messages/run_texts.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

RunSummary summary_with(std::size_t converted, std::size_t failed) {
  RunSummary summary;
  for (std::size_t i = 0; i < converted; ++i) {
    summary.files.push_back({"/ok" + std::to_string(i), FileResult::changed, std::nullopt});
  }
  for (std::size_t i = 0; i < failed; ++i) {
    summary.files.push_back({"/bad" + std::to_string(i), FileResult::failed,
                             Failure{OtherFailure{"reason " + std::to_string(i)}, {}}});
  }
  return summary;
}

TEST(ConversionReport, TheClosingStatusCountsTheFailures) {
  EXPECT_EQ(finished_status(summary_with(3, 0)), "转换完成");
  EXPECT_EQ(finished_status(summary_with(1, 2)), "转换完成，失败 2 个");
}

// Doubted files are counted in the closing status and named in a section of the report of
// their own, with the read encoding and what each more likely is.
TEST(ConversionReport, DoubtedFilesAreCountedAndNamed) {
  RunSummary summary = summary_with(2, 1);
  summary.files[0].encoding = ReadEncoding::gbk;
  summary.files[0].doubt = EncodingDoubt::big5;
  EXPECT_EQ(finished_status(summary), "转换完成，失败 1 个，编码存疑 1 个");
  const std::optional<ReportSection> section = doubted_files_section(summary);
  ASSERT_TRUE(section.has_value());
  EXPECT_EQ(section->heading, "以下 1 个文件的编码存疑，已按读取的编码转换，请检查它们的输出文件:");
  EXPECT_EQ(section->lines, std::vector<std::string>{"/ok0（已按 GBK 读取，可能是 Big5）"});
  summary.files.pop_back();
  EXPECT_EQ(finished_status(summary), "转换完成，编码存疑 1 个");
  EXPECT_FALSE(doubted_files_section(summary_with(2, 1)).has_value());

  RunSummary many = summary_with(22, 0);
  for (FileOutcome& file : many.files) {
    file.encoding = ReadEncoding::gb2312;
    file.doubt = EncodingDoubt::euc_kr;
  }
  const std::vector<std::string> lines = doubted_files_section(many).value().lines;
  ASSERT_EQ(lines.size(), 22u);  // the report scrolls: every file is named
  EXPECT_EQ(lines.at(21), "/ok21（已按 GB2312 读取，可能是 EUC-KR）");
}

TEST(ConversionReport, ProgressShowsDoneOutOfTotalAndThePercentOfTheRun) {
  EXPECT_EQ(progress_status(37, 120, 45), "转换中... 37/120 (45%)");
  EXPECT_EQ(std::string(kStoppingStatus), "正在停止…");
}

}  // namespace
}  // namespace quillmere
