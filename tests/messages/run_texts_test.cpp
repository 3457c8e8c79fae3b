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

TEST(ConversionReport, ProgressShowsDoneOutOfTotal) {
  EXPECT_EQ(progress_status(37, 120), "转换中... 37/120");
}

}  // namespace
}  // namespace quillmere
