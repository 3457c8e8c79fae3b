// The shell's "open" under Wine: a failure says why in Chinese, never in the system's own
// text (English, or Chinese with an unfilled "%1").
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "desktop/desktop.h"
#include "support/temp_dir.h"

namespace quillmere::desktop {
namespace {

std::string failure_of_opening(const std::string& target) {
  try {
    open_with_default_handler(target);
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return "(opened)";
}

TEST(DefaultHandlerWindows, FailureSaysWhyInChinese) {
  testing::TempDir dir;
  EXPECT_EQ(failure_of_opening(dir.file("不存在的说明.html")), "文件或文件夹不存在");
  EXPECT_EQ(failure_of_opening(""), "没有要打开的地址");
}

}  // namespace
}  // namespace quillmere::desktop
