// The report after a run: its summary lines, the folder its button opens, and the failed
// files grouped under their reasons, with what only each file has beside its path.
#include "messages/run_report.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace quillmere {
namespace {

using Lines = std::vector<std::string>;

FileOutcome converted(const std::string& path, std::size_t replacements) {
  FileOutcome file{path, replacements > 0 ? FileResult::changed : FileResult::unchanged};
  file.replacements_by_rule = {replacements};
  return file;
}

FileOutcome failed(const std::string& path, FailureCause cause,
                   std::optional<FailingRule> rule = {}) {
  return {path, FileResult::failed, Failure{std::move(cause), std::move(rule)}};
}

TEST(RunReport, SummaryCountsFilesAndReplacementsAndSaysWhereTheCopiesWent) {
  RunSummary summary;
  summary.files = {converted("/a/x.txt", 3), converted("/b/y.txt", 0), converted("/a/z.txt", 4),
                   {"/gone.txt", FileResult::missing}};
  const RunReport beside = run_report(summary, 4, std::nullopt);
  EXPECT_EQ(beside.summary, Lines({"已转换 3 个文件：有替换 2 个，无变化 1 个", "失败 1 个文件",
                                   "共替换 7 处", "副本位置: 源文件所在文件夹（第一个: /a）"}));
  EXPECT_EQ(beside.folder_to_open, "/a");

  const RunReport into = run_report(summary, 4, "/out");
  EXPECT_EQ(into.summary.back(), "副本位置: /out");
  EXPECT_EQ(into.folder_to_open, "/out");

  // Stopped after two of five, nothing converted, beside the sources: nothing to open.
  RunSummary stopped;
  stopped.stopped = true;
  stopped.files = {{"/gone1", FileResult::missing}, {"/gone2", FileResult::missing}};
  const RunReport none = run_report(stopped, 5, std::nullopt);
  EXPECT_EQ(none.summary, Lines({"已停止，完成 2/5", "已转换 0 个文件：有替换 0 个，无变化 0 个",
                                 "失败 2 个文件", "共替换 0 处", "副本位置: 源文件所在文件夹"}));
  EXPECT_FALSE(none.folder_to_open);
  // A file at the root, and a Windows path.
  summary.files = {converted("/r.txt", 1)};
  EXPECT_EQ(run_report(summary, 1, std::nullopt).folder_to_open, "/");
  summary.files = {converted("C:\\工具\\r.txt", 1)};
  EXPECT_EQ(run_report(summary, 1, std::nullopt).folder_to_open, "C:\\工具");
}

// Ten files failing for one reason are one heading with ten paths, not ten messages; the
// names a failure carries go beside its file, so that the reason reads alike for all.
TEST(RunReport, FailedFilesAreGroupedUnderTheirReasons) {
  const SystemError denied = SystemError::of_errno(EACCES);
  const Failure bad_rule{InvalidPattern{3, 114, "missing closing parenthesis"},
                         FailingRule{2, "章节("}};
  RunSummary summary;
  summary.files = {
      failed("/a.txt", bad_rule.cause, bad_rule.rule),
      failed("/src/1.txt", OutputFolderMissing{"/out"}),
      {"/gone.txt", FileResult::missing},
      failed("/src/2.txt", FileFailure{FileOperation::create, "/out/2OK.txt", denied}),
      failed("/src/3.txt", FileFailure{FileOperation::create, "/out/3OK.txt", denied}),
      converted("/ok.txt", 1),
      failed("/b.txt", bad_rule.cause, bad_rule.rule),
      failed("/c/x.txt", CopyNameClash{"/out/xOK.txt", "/a/x.txt"}),
      failed("/d.txt", FileFailure{FileOperation::read, "/d.txt", SystemError::of_errno(EIO)}),
      failed("/src/4.txt", OutputFolderMissing{"/out"}),
  };
  const RunReport report = run_report(summary, summary.files.size(), "/out");
  ASSERT_EQ(report.sections.size(), 6u);
  EXPECT_EQ(report.failed, 9u);
  const std::pair<std::string, Lines> expected[] = {
      {"规则 2「章节(」的正则表达式无效（位置 3）：缺少右括号 )", {"/a.txt", "/b.txt"}},
      {"输出文件夹不存在: /out", {"/src/1.txt", "/src/4.txt"}},
      {"文件不存在", {"/gone.txt"}},
      {"无法创建: 没有访问权限", {"/src/2.txt（/out/2OK.txt）", "/src/3.txt（/out/3OK.txt）"}},
      {"输出文件已由本次转换的另一个源文件生成，不会覆盖", {"/c/x.txt（/out/xOK.txt，先由 /a/x.txt 生成）"}},
      {"无法读取: 读写磁盘时出错", {"/d.txt"}},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(report.sections[i].heading, expected[i].first);
    EXPECT_EQ(report.sections[i].lines, expected[i].second) << expected[i].first;
  }
}

TEST(RunReport, TheTextForTheClipboardHoldsSummaryAndSections) {
  RunReport report;
  report.summary = {"已转换 0 个文件：有替换 0 个，无变化 0 个", "失败 2 个文件"};
  report.sections = {{"文件不存在", {"/a", "/b"}}, {"其他", {"/c"}}};
  EXPECT_EQ(report_text(report),
            "已转换 0 个文件：有替换 0 个，无变化 0 个\n失败 2 个文件\n"
            "\n文件不存在\n    /a\n    /b\n"
            "\n其他\n    /c\n");
}

}  // namespace
}  // namespace quillmere
