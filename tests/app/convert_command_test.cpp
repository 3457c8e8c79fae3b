// The Convert command with recording surroundings: console lines, statuses, copies.
#include "app/run/convert_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "support/temp_dir.h"

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::write_bytes;

struct Recorder {
  std::vector<std::string> files;
  RuleSet rules;
  bool pattern = false;
  bool rules_throw = false;
  std::vector<std::string> events;  // everything the run did, in order
  std::vector<std::string> console;
  int rules_reads = 0;

  ConvertSurroundings collaborators() {
    ConvertSurroundings with;
    with.save_current_rules = [this] { events.push_back("save"); };
    with.file_rows = [this] { return files; };
    with.set_status = [this](const std::string& s) {
      // The progress texts stand for the run's progress.
      if (s.starts_with("转换中... ")) {
        events.push_back("progress " + s.substr(std::string("转换中... ").size()));
      } else {
        events.push_back("status " + s);
      }
    };
    with.current_rules = [this] {
      ++rules_reads;
      if (rules_throw) throw std::runtime_error("boom");
      return rules;
    };
    with.options = [this] {
      ConversionOptions options;
      if (pattern) options.mode = SearchMode::pattern;
      return options;
    };
    with.console = [this](const std::string& line) { console.push_back(line); };
    with.error_box = [this](const std::string& t, const std::string& x) {
      events.push_back("box " + t + " " + x);
    };
    // The report's summary and sections, one event: "report " and its text.
    with.show_report = [this](const RunReport& report) {
      events.push_back("report " + report_text(report));
    };
    return with;
  }
};

class ConvertCommand : public ::testing::Test {
 protected:
  testing::TempDir dir;
  Recorder rec;
  std::string path(const char* name) { return dir.file(name); }
};

TEST_F(ConvertCommand, EmptyFileListSavesButReadsNoRules) {
  const std::optional<RunSummary> summary = run_convert_command(rec.collaborators());
  EXPECT_EQ(rec.events, (std::vector<std::string>{"save", "status 没有选择任何文件"}));
  EXPECT_EQ(rec.rules_reads, 0);
  EXPECT_FALSE(summary.has_value());
}

TEST_F(ConvertCommand, ConvertsReportsAndContainsFailures) {
  write_bytes(path("gbk.txt"), "\xBC\xD7\r\n");  // 甲 in GBK
  write_bytes(path("same.txt"), "nothing\n");
  write_bytes(path("bad.txt"), std::string("\x91\x03\x3D", 3));  // fits no encoding
  std::filesystem::create_directory(path("folder"));
  rec.files = {path("gbk.txt"), path("gone.txt"), path("same.txt"),
               path("bad.txt"), path("folder"),   path("gbk.txt")};
  rec.rules = {{"甲", "乙"}, {"乙", "丙"}, {"", "x"}, {"nothing", ""}};
  const RunSummary summary = run_convert_command(rec.collaborators()).value();

  EXPECT_EQ(read_bytes(path("gbkOK.txt")), "丙\r\n");        // rules chain
  EXPECT_EQ(read_bytes(path("sameOK.txt")), "nothing\r\n");  // copy written anyway
  EXPECT_FALSE(std::filesystem::exists(path("badOK.txt")));
  EXPECT_FALSE(std::filesystem::exists(path("folderOK")));
  ASSERT_EQ(rec.console.size(), 5u);
  EXPECT_EQ(rec.console[0], "文件已成功转换: " + path("gbk.txt"));
  EXPECT_EQ(rec.console[1], "文件不存在: " + path("gone.txt"));
  EXPECT_EQ(rec.console[2], "无法读取文件: " + path("bad.txt"));
  EXPECT_TRUE(rec.console[3].starts_with("处理文件时出错: " + path("folder") + ", 错误: "))
      << rec.console[3];
  EXPECT_EQ(rec.console[4], "文件已成功转换: " + path("gbk.txt"));
  EXPECT_EQ(rec.rules_reads, 1);
  EXPECT_EQ(rec.events.front(), "save");
  EXPECT_EQ(rec.events[1], "status 转换中...");
  EXPECT_TRUE(rec.events[2].starts_with("progress 0/6 (")) << rec.events[2];
  // After the last file: the run's end, the closing status and the report.
  ASSERT_GE(rec.events.size(), 4u);
  EXPECT_EQ(rec.events[rec.events.size() - 4], "progress 6/6 (100%)");
  EXPECT_EQ(rec.events[rec.events.size() - 3], "status 转换完成");
  EXPECT_EQ(rec.events[rec.events.size() - 2], "status 转换完成，失败 3 个");
  EXPECT_TRUE(rec.events.back().starts_with("report 已转换 3 个文件：有替换 2 个，无变化 1 个\n失败 3 个文件\n"))
      << rec.events.back();

  EXPECT_EQ(summary.converted(), 3u);
  EXPECT_EQ(summary.count(FileResult::unchanged), 1u);
  EXPECT_EQ(summary.failed(), 3u);
  EXPECT_EQ(summary.files[1].result, FileResult::missing);
  EXPECT_EQ(summary.files[3].result, FileResult::undecodable);
  EXPECT_EQ(summary.files[4].result, FileResult::failed);
  EXPECT_TRUE(summary.files[4].failure->is<IsFolder>());
}

// A doubted file is converted; its doubt line follows its console line, the closing status
// counts it, and a box names it: alone in an information box, or after the failed files.
TEST_F(ConvertCommand, DoubtedFilesAreSaidAndNamedAfterTheRun) {
  const std::string korean =
      read_bytes(std::string(QUILLMERE_DOUBT_FIXTURES) + "/ko.euc_kr");  // read as GBK
  write_bytes(path("ko.txt"), korean);
  rec.files = {path("ko.txt")};
  rec.rules = {{"甲", "乙"}};
  RunSummary summary = run_convert_command(rec.collaborators()).value();
  EXPECT_TRUE(std::filesystem::exists(path("koOK.txt")));
  EXPECT_EQ(rec.console, std::vector<std::string>{"编码存疑: " + path("ko.txt") +
                                                  ", 已按 GBK 读取, 可能是 EUC-KR"});
  const std::string named =
      "以下 1 个文件的编码存疑，已按读取的编码转换，请检查它们的输出文件:\n    " + path("ko.txt") +
      "（已按 GBK 读取，可能是 EUC-KR）";
  ASSERT_GE(rec.events.size(), 2u);
  EXPECT_EQ(rec.events[rec.events.size() - 2], "status 转换完成，编码存疑 1 个");
  // In the report after the run, as a section of its own.
  EXPECT_TRUE(rec.events.back().starts_with("report ")) << rec.events.back();
  EXPECT_TRUE(rec.events.back().ends_with("\n\n" + named + "\n")) << rec.events.back();

  rec.events.clear();
  rec.console.clear();
  rec.files = {path("ko.txt"), path("gone.txt")};
  rec.rules = {{"MAN", "man"}};  // changes the Korean text's ASCII
  summary = run_convert_command(rec.collaborators()).value();
  EXPECT_EQ(rec.console, (std::vector<std::string>{
                             "文件已成功转换: " + path("ko.txt"),
                             "编码存疑: " + path("ko.txt") + ", 已按 GBK 读取, 可能是 EUC-KR",
                             "文件不存在: " + path("gone.txt")}));
  EXPECT_EQ(rec.events[rec.events.size() - 2], "status 转换完成，失败 1 个，编码存疑 1 个");
  // The failures' sections first, the doubted files after them.
  const std::string& report = rec.events.back();
  EXPECT_TRUE(report.ends_with("\n\n" + named + "\n")) << report;
  EXPECT_NE(report.find("文件不存在\n    " + path("gone.txt") + "\n\n"), std::string::npos) << report;
}

TEST_F(ConvertCommand, ChangesThatCancelOutCountAsUnchanged) {
  write_bytes(path("a.txt"), "甲\n");
  rec.files = {path("a.txt")};
  rec.rules = {{"甲", "乙"}, {"乙", "甲"}};
  const RunSummary summary = run_convert_command(rec.collaborators()).value();
  EXPECT_TRUE(rec.console.empty());
  EXPECT_EQ(summary.count(FileResult::unchanged), 1u);
  EXPECT_EQ(read_bytes(path("aOK.txt")), "甲\r\n");
}

TEST_F(ConvertCommand, PatternModeNumbersPerRuleAndPerFile) {
  write_bytes(path("a.txt"), "x x\n");
  write_bytes(path("b.txt"), "x\n");
  rec.files = {path("a.txt"), path("b.txt")};
  rec.rules = {{"x", "{counter}x"}, {"\\d", "<{countzhcn}>"}};
  rec.pattern = true;
  run_convert_command(rec.collaborators());
  EXPECT_EQ(read_bytes(path("aOK.txt")), "<一>x <二>x\r\n");
  EXPECT_EQ(read_bytes(path("bOK.txt")), "<一>x\r\n");
  rec.pattern = false;  // the same rules are literal text in plain mode
  write_bytes(path("c.txt"), "x\n");
  rec.files = {path("c.txt")};
  run_convert_command(rec.collaborators());
  EXPECT_EQ(read_bytes(path("cOK.txt")), "{counter}x\r\n");
}

TEST_F(ConvertCommand, BadPatternFailsEveryFileAndTheRunStillCompletes) {
  write_bytes(path("a.txt"), "a\n");
  write_bytes(path("b.txt"), "b\n");
  rec.files = {path("a.txt"), path("b.txt")};
  rec.rules = {{"a", "A"}, {"(", "x"}};
  rec.pattern = true;
  const RunSummary summary = run_convert_command(rec.collaborators()).value();
  ASSERT_EQ(rec.console.size(), 2u);
  EXPECT_TRUE(rec.console[0].starts_with("处理文件时出错: " + path("a.txt") + ", 错误: "));
  EXPECT_TRUE(rec.console[1].starts_with("处理文件时出错: " + path("b.txt") + ", 错误: "));
  EXPECT_FALSE(std::filesystem::exists(path("aOK.txt")));
  EXPECT_EQ(rec.events[rec.events.size() - 3], "status 转换完成");
  EXPECT_EQ(summary.failed(), 2u);
}

// Every unusable rule in one box before any file is read; each file then fails with the
// first of them.
TEST_F(ConvertCommand, EveryUnusableRuleIsShownInOneBoxBeforeAnyFile) {
  write_bytes(path("a.txt"), "a\n");
  rec.files = {path("a.txt")};
  rec.rules = {{"a", "A"},
               {"(", "x"},
               {"b", "\\q"},
               {.find = "\\u12", .replace = "y", .mode = SearchMode::extended}};
  rec.pattern = true;
  const RunSummary summary = run_convert_command(rec.collaborators()).value();
  const auto box = std::find_if(rec.events.begin(), rec.events.end(),
                                [](const std::string& e) { return e.starts_with("box "); });
  ASSERT_NE(box, rec.events.end());
  EXPECT_EQ(*box,
            "box 错误 3 条规则无法使用，每个文件都会因此转换失败：\n"
            "    规则 2「(」的正则表达式无效（位置 1）：缺少右括号 )\n"
            "    规则 3「b」的替换模板中有无效的转义 \\q\n"
            "    规则 4「\\u12」的扩展式转义无效：\\u12");
  // Before any file: the file's line and the report come after it.
  ASSERT_EQ(rec.console.size(), 1u);
  EXPECT_EQ(rec.console[0], "处理文件时出错: " + path("a.txt") +
                                ", 错误: 规则 2「(」的正则表达式无效（位置 1）：缺少右括号 )");
  EXPECT_LT(
      box - rec.events.begin(),
      std::find(rec.events.begin(), rec.events.end(), "progress 1/1 (100%)") - rec.events.begin());
  EXPECT_EQ(summary.failed(), 1u);
}

TEST_F(ConvertCommand, RunawayPatternFailsOneFileAndTheNextGoesOn) {
  write_bytes(path("slow.txt"), std::string(40, 'a') + "b\n");
  write_bytes(path("fine.txt"), "c\n");
  rec.files = {path("slow.txt"), path("fine.txt")};
  rec.rules = {{"(a+)+$", "x"}, {"c", "C"}};
  rec.pattern = true;
  run_convert_command(rec.collaborators());
  ASSERT_EQ(rec.console.size(), 2u);
  EXPECT_TRUE(rec.console[0].starts_with("处理文件时出错: " + path("slow.txt")));
  EXPECT_EQ(read_bytes(path("fineOK.txt")), "C\r\n");
}

TEST_F(ConvertCommand, FailureOutsideTheFilesEndsTheRun) {
  write_bytes(path("a.txt"), "a\n");
  rec.files = {path("a.txt")};
  rec.rules_throw = true;
  const std::optional<RunSummary> summary = run_convert_command(rec.collaborators());
  EXPECT_FALSE(summary.has_value());
  EXPECT_EQ(rec.events.back(), "status 转换失败");
  EXPECT_EQ(rec.events[rec.events.size() - 2], "box 错误 转换过程出错: boom");
  EXPECT_EQ(rec.console, (std::vector<std::string>{"转换过程出错: boom"}));
  EXPECT_FALSE(std::filesystem::exists(path("aOK.txt")));
}

// A stopped run says how far it got and still reports the files that failed, and where
// the copies went.
TEST_F(ConvertCommand, StoppedRunSaysHowFarItGot) {
  RunSummary summary;
  summary.files.emplace_back(path("a.txt"), FileResult::changed);
  summary.files.emplace_back(path("gone.txt"), FileResult::missing);
  summary.stopped = true;
  finish_convert_command(rec.collaborators(), summary, 12, "/out");
  ASSERT_EQ(rec.events.size(), 2u);
  EXPECT_EQ(rec.events[0], "status 已停止，完成 2/12");
  EXPECT_EQ(rec.events[1], "report 已停止，完成 2/12\n已转换 1 个文件：有替换 1 个，无变化 0 个\n"
                           "失败 1 个文件\n共替换 0 处\n副本位置: /out\n\n文件不存在\n    " +
                               path("gone.txt") + "\n");
}

// The status counts the files done and shows how far the whole run's bytes are, once per
// percent; after the stop it says so until the run's end, whatever is heard meanwhile.
TEST_F(ConvertCommand, ProgressOfTheWholeRunAndTheStop) {
  ConvertSurroundings with = rec.collaborators();
  std::vector<std::string> shown;
  with.set_status = [&](const std::string& text) { shown.push_back(text); };
  ConvertProgress progress(with, 12);
  RunEventObserver observer([&progress](RunEvent event) { progress.heard(event); });
  observer.file_started(2, path("big.txt"));
  for (const std::uint64_t done : {0, 4, 450, 451, 990}) observer.run_progress(done, 1000);
  observer.file_finished(2, FileOutcome(path("big.txt"), FileResult::unchanged));
  progress.stopping();
  observer.run_progress(1000, 1000);
  observer.file_finished(3, FileOutcome(path("small.txt"), FileResult::unchanged));
  EXPECT_EQ(shown, (std::vector<std::string>{"转换中... 0/12 (45%)", "转换中... 0/12 (99%)",
                                             "转换中... 3/12 (99%)", "正在停止…"}));
  RunSummary summary;
  summary.stopped = true;
  summary.files.resize(4, FileOutcome(path("a.txt"), FileResult::unchanged));
  finish_convert_command(with, summary, 12, std::nullopt);
  EXPECT_EQ(shown.back(), "已停止，完成 4/12");
}

// One converter's pattern rules would pass the memory limit once compiled: the run is
// refused before any file is read, in a box, and nothing is written.
TEST_F(ConvertCommand, PatternRulesPastTheMemoryLimitAreRefusedBeforeAnyFileIsRead) {
  write_bytes(path("a.txt"), "a");
  rec.files = {path("a.txt")};
  rec.pattern = true;
  rec.rules = {{std::string(40u << 20, 'a'), "b"}};  // a find text of 40 MiB
  const std::optional<RunSummary> summary = run_convert_command(rec.collaborators());
  EXPECT_FALSE(summary.has_value());
  ASSERT_EQ(rec.events.size(), 4u);
  EXPECT_TRUE(rec.events[2].starts_with("box 错误 正则规则太多: 1 条规则编译后约需 3841 MiB 内存，超过上限 3072 MiB"))
      << rec.events[2];
  EXPECT_EQ(rec.events[3], "status 转换失败");
  EXPECT_FALSE(std::filesystem::exists(path("aOK.txt")));
}

}  // namespace
}  // namespace quillmere
