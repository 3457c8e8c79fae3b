// The console line and the report reason of each kind of outcome.
#include "messages/run_lines.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(RunLines, OneLineAtMostPerOutcome) {
  const Failure folder{FailureKind::is_folder, "/in/d", {}, 0};
  struct Case {
    FileOutcome outcome;
    std::optional<std::string> line;
    std::string reason;
  };
  const Case cases[] = {
      {{"/in/a.txt", FileResult::changed, std::nullopt}, "文件已成功转换: /in/a.txt", ""},
      {{"/in/a.txt", FileResult::unchanged, std::nullopt}, std::nullopt, ""},
      {{"/in/b.txt", FileResult::missing, std::nullopt}, "文件不存在: /in/b.txt", "文件不存在"},
      {{"/in/c.txt", FileResult::undecodable, std::nullopt},
       "无法读取文件: /in/c.txt",
       "无法读取文件（不是 UTF-8、GBK、GB2312 或 UTF-16）"},
      {{"/in/d", FileResult::failed, folder},
       "处理文件时出错: /in/d, 错误: 无法读取 /in/d: 这是一个文件夹，不是文件",
       "无法读取 /in/d: 这是一个文件夹，不是文件"},
      {{"/in/e", FileResult::failed, std::nullopt}, "处理文件时出错: /in/e, 错误: 未知错误",
       "未知错误"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console_line(c.outcome), c.line) << c.outcome.path;
    EXPECT_EQ(failure_reason(c.outcome), c.reason) << c.outcome.path;
  }
}

TEST(RunLines, ConsoleLinesObserverWritesAsFilesFinish) {
  std::vector<std::string> lines;
  ConsoleLines observer([&](const std::string& line) { lines.push_back(line); });
  observer.file_finished(0, {"a", FileResult::unchanged, std::nullopt});
  observer.file_finished(1, {"b", FileResult::missing, std::nullopt});
  EXPECT_EQ(lines, (std::vector<std::string>{"文件不存在: b"}));
  EXPECT_EQ(run_failure_text(std::runtime_error("boom")), "转换过程出错: boom");
}

}  // namespace
}  // namespace quillmere
