// What the window says after a run: closing status and the list of failed files.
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

TEST(ConversionReport, AllConvertedKeepsThePlainStatusAndReportsNothing) {
  const RunSummary summary = summary_with(3, 0);
  EXPECT_EQ(finished_status(summary), "转换完成");
  EXPECT_FALSE(failed_files_report(summary).has_value());
}

TEST(ConversionReport, FailuresAreCountedAndListedWithReasons) {
  RunSummary summary = summary_with(1, 1);
  summary.files.push_back({"/gone.txt", FileResult::missing, std::nullopt});
  EXPECT_EQ(finished_status(summary), "转换完成，失败 2 个");
  EXPECT_EQ(failed_files_report(summary),
            "以下 2 个文件转换失败:\n/bad0: reason 0\n/gone.txt: 文件不存在");
}

TEST(ConversionReport, ListsTwentyFilesThenCountsTheRest) {
  const RunSummary summary = summary_with(0, 23);
  const std::string report = failed_files_report(summary).value();
  EXPECT_NE(report.find("/bad19: reason 19\n"), std::string::npos);
  EXPECT_EQ(report.find("/bad20"), std::string::npos);
  EXPECT_TRUE(report.ends_with("\n……另有 3 个文件失败")) << report;
}

// A rule that fails files is described once, with the files it failed below it; other
// failures follow, one file a line with its reason. The cap counts the files named.
TEST(ConversionReport, AFailingRuleIsListedOnceWithItsFiles) {
  const Failure bad_rule{  // 114: PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS
      InvalidPattern{3, 114, "missing closing parenthesis"}, FailingRule{2, "章节("}};
  const Failure bad_template{TemplateMissingGroup{4}, FailingRule{5, "(a)"}};
  RunSummary summary = summary_with(1, 0);
  summary.files.push_back({"/a.txt", FileResult::failed, bad_rule});
  summary.files.push_back({"/gone.txt", FileResult::missing, std::nullopt});
  summary.files.push_back({"/b.txt", FileResult::failed, bad_rule});
  summary.files.push_back({"/c.txt", FileResult::failed, bad_template});
  EXPECT_EQ(failed_files_report(summary),
            "以下 4 个文件转换失败:\n"
            "规则 2「章节(」的正则表达式无效（位置 3）：缺少右括号 )\n"
            "    /a.txt\n"
            "    /b.txt\n"
            "规则 5「(a)」的替换模板引用了不存在的分组 4\n"
            "    /c.txt\n"
            "/gone.txt: 文件不存在");

  RunSummary many;
  for (int i = 0; i < 25; ++i)
    many.files.push_back({"/f" + std::to_string(i), FileResult::failed, bad_rule});
  const std::string report = failed_files_report(many).value();
  EXPECT_EQ(report.find("规则 2"), report.rfind("规则 2")) << report;
  EXPECT_NE(report.find("\n    /f19\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("/f20"), std::string::npos) << report;
  EXPECT_TRUE(report.ends_with("\n……另有 5 个文件失败")) << report;
}

TEST(ConversionReport, ProgressShowsDoneOutOfTotalAndThePercentOfTheRun) {
  EXPECT_EQ(progress_status(37, 120, 45), "转换中... 37/120 (45%)");
  EXPECT_EQ(std::string(kStoppingStatus), "正在停止…");
}

}  // namespace
}  // namespace quillmere
