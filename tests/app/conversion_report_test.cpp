// What the window says after a run: closing status and the list of failed files.
#include "app/conversion_report.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Builds a summary with `converted` changed files named /ok0, /ok1… followed by `failed` failures
// named /bad0, /bad1…, each failure carrying the reason "reason <i>".
RunSummary summary_with(std::size_t converted, std::size_t failed) {
  RunSummary summary;
  for (std::size_t i = 0; i < converted; ++i) {
    summary.files.push_back({"/ok" + std::to_string(i), FileResult::changed, std::nullopt});
  }
  for (std::size_t i = 0; i < failed; ++i) {
    summary.files.push_back({"/bad" + std::to_string(i), FileResult::failed,
                             Failure{FailureKind::other, {}, "reason " + std::to_string(i)}});
  }
  return summary;
}

TEST(ConversionReport, AllConvertedKeepsThePlainStatusAndReportsNothing) {
  const RunSummary summary = summary_with(3, 0);
  // With no failures the status has no count and there is no report at all, not an empty one.
  EXPECT_EQ(finished_status(summary), "转换完成");
  EXPECT_FALSE(failed_files_report(summary).has_value());
}

TEST(ConversionReport, FailuresAreCountedAndListedWithReasons) {
  RunSummary summary = summary_with(1, 1);
  // A missing file counts as a failure alongside /bad0, so the total is 2; its line gives its own
  // reason text, not a stored one.
  summary.files.push_back({"/gone.txt", FileResult::missing, std::nullopt});
  EXPECT_EQ(finished_status(summary), "转换完成，失败 2 个");
  EXPECT_EQ(failed_files_report(summary),
            "以下 2 个文件转换失败:\n/bad0: reason 0\n/gone.txt: 文件不存在");
}

TEST(ConversionReport, ListsTwentyFilesThenCountsTheRest) {
  // 23 failures: /bad0 to /bad19 are listed, /bad20 is not, and the 3 left are only counted.
  const RunSummary summary = summary_with(0, 23);
  const std::string report = failed_files_report(summary).value();
  EXPECT_NE(report.find("/bad19: reason 19\n"), std::string::npos);
  EXPECT_EQ(report.find("/bad20"), std::string::npos);
  EXPECT_TRUE(report.ends_with("\n……另有 3 个文件失败")) << report;
}

TEST(ConversionReport, ProgressShowsDoneOutOfTotal) {
  EXPECT_EQ(progress_status(37, 120), "转换中... 37/120");
}

}  // namespace
}  // namespace quillmere
