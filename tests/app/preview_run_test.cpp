// The preview's dry run without its window: each file's row, each rule's count in it, and
// the totals the window words from the run's summary.
#include "app/preview/preview_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/preview/preview_texts.h"
#include "engine/decoding.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

using testing::write_bytes;

// Keeps every row, the order in which the files were started and finished, and the
// run's end.
struct RowCollector {
  void heard(RunEvent event) {
    if (const auto* started_file = std::get_if<FileStarted>(&event)) {
      started.push_back(started_file->index);
    } else if (auto* finished_file = std::get_if<FileFinished>(&event)) {
      ready.push_back(finished_file->index);
      rows.push_back(preview_row(finished_file->outcome, std::move(finished_file->changes),
                                 std::move(finished_file->opening)));
    } else if (auto* finished_run = std::get_if<RunFinished>(&event)) {
      summary = std::move(finished_run->summary);
    }
  }

  std::vector<std::size_t> started, ready;
  std::vector<PreviewRow> rows;
  std::optional<RunSummary> summary;
};

struct ExpectedRow {
  const char* name;  // of the file in the temporary folder
  std::string bytes;  // what the file holds; nothing is written for a missing file
  FileResult result;
  const char* encoding;
  std::vector<std::size_t> counts;  // per rule
  const char* outcome;
  std::size_t changed_lines;
};

struct PreviewCase {
  const char* name;
  SearchMode mode;
  RuleSet rules;
  std::vector<ExpectedRow> files;
  const char* totals;
};

const PreviewCase kCases[] = {
    {"plain rules, each counted in each file",
     SearchMode::plain,
     {{"甲", "乙"}, {"乙", "丁"}, {"丙", "戊"}},
     {
         // The second rule also counts what the first one made.
         {"both.txt", "甲乙甲\n乙\n", FileResult::changed, "UTF-8", {2, 4, 0}, "将转换", 2},
         // Only the last rule finds anything.
         {"last.txt", "only 丙 here\n", FileResult::changed, "UTF-8", {0, 0, 1}, "将转换", 1},
         {"same.txt", "nothing\n", FileResult::unchanged, "UTF-8", {0, 0, 0}, "无变化", 0},
         {"gbk.txt", "x\n\xD2\xD2\n", FileResult::changed, "GBK", {0, 1, 0}, "将转换", 1},
         {"gone.txt", "", FileResult::missing, "", {}, "文件不存在", 0},
     },
     "共 5 个文件：将转换 3 个，无变化 1 个，失败 1 个；共 8 处替换"},
    {"pattern rules",
     SearchMode::pattern,
     {{"\\d+", "{counter}"}, {"x", "y"}},
     {
         {"both.txt", "x7 x22\n", FileResult::changed, "UTF-8", {2, 2}, "将转换", 1},
         {"later.txt", "xx\n", FileResult::changed, "UTF-8", {0, 2}, "将转换", 1},
         {"same.txt", "1\n", FileResult::unchanged, "UTF-8", {1, 0}, "无变化", 0},
     },
     "共 3 个文件：将转换 2 个，无变化 1 个，失败 0 个；共 7 处替换"},
    {"a text changed back counts its replacements and stays unchanged",
     SearchMode::extended,
     {{"a", "b"}, {"b", "a"}},
     {
         {"back.txt", "a\n", FileResult::unchanged, "UTF-8", {1, 1}, "无变化", 0},
         {"later.txt", "b\n", FileResult::changed, "UTF-8", {0, 1}, "将转换", 1},
         {"bad.txt",
          std::string("\x91\x03\x3D", 3),
          FileResult::undecodable,
          "",
          {},
          "无法读取",
          0},
     },
     "共 3 个文件：将转换 1 个，无变化 1 个，失败 1 个；共 3 处替换"},
#ifndef _WIN32  // the Windows test programs have no opencc\ beside them
    {"a conversion rule counts the lines it changed",
     SearchMode::plain,
     {{"X", "頭髮"}, Rule{.convert = ChineseConversion::t2s}, {"发", "髮"}},
     {
         // 頭髮 and 後來 become 头发 and 后来: two lines; the last rule sees 头发.
         {"mixed.txt", "X\n後來\nabc\n", FileResult::changed, "UTF-8", {1, 2, 1}, "将转换", 2},
         {"simplified.txt", "简体\n", FileResult::unchanged, "UTF-8", {0, 0, 0}, "无变化", 0},
     },
     "共 2 个文件：将转换 1 个，无变化 1 个，失败 0 个；共 4 处替换"},
#endif
};

TEST(PreviewRun, EachRowCountsEveryRuleAndTheTotalsAddThemUp) {
  for (const PreviewCase& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    PreviewJob job;
    job.rules = c.rules;
    job.options.mode = c.mode;  // write_copies stays true: the preview writes nothing anyway
    for (const ExpectedRow& file : c.files) {
      job.paths.push_back(dir.file(file.name));
      if (file.result != FileResult::missing) write_bytes(job.paths.back(), file.bytes);
    }
    const std::atomic<bool> stop{false};
    RowCollector collector;
    run_preview(job, stop, [&collector](RunEvent event) { collector.heard(std::move(event)); });
    ASSERT_TRUE(collector.summary.has_value());
    EXPECT_FALSE(collector.summary->stopped);

    const std::vector<std::size_t> in_order = [&] {
      std::vector<std::size_t> indices;
      for (std::size_t i = 0; i < c.files.size(); ++i) indices.push_back(i);
      return indices;
    }();
    EXPECT_EQ(collector.started, in_order);
    EXPECT_EQ(collector.ready, in_order);
    ASSERT_EQ(collector.rows.size(), c.files.size());
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      const ExpectedRow& expected = c.files[i];
      const PreviewRow& row = collector.rows[i];
      SCOPED_TRACE(expected.name);
      EXPECT_EQ(row.path, job.paths[i]);
      EXPECT_EQ(row.result, expected.result);
      EXPECT_EQ(row.encoding, expected.encoding);
      EXPECT_EQ(row.replacements_by_rule, expected.counts);
      std::size_t sum = 0;
      for (const std::size_t n : expected.counts) sum += n;
      EXPECT_EQ(row.replacements, sum);
      EXPECT_EQ(row.outcome, expected.outcome);
      EXPECT_EQ(row.changes.lines, expected.changed_lines);
    }
    EXPECT_EQ(preview_totals_text(*collector.summary), c.totals);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename().string().find("OK"), std::string::npos)
          << "a copy was written: " << entry.path();
    }
  }
}

// A file read as GBK that is more likely EUC-KR says so in its encoding column; a file the
// rules leave as it is carries its first lines (the mojibake shows), one with changed
// lines none.
TEST(PreviewRun, DoubtedEncodingAndTheOpeningOfAnUnchangedFile) {
  testing::TempDir dir;
  PreviewJob job;
  job.rules = {{"甲", "乙"}};
  job.paths = {dir.file("ko.txt"), dir.file("zh.txt"), dir.file("long.txt")};
  const std::string korean =
      testing::read_bytes(std::string(QUILLMERE_DOUBT_FIXTURES) + "/ko.euc_kr");
  write_bytes(job.paths[0], korean);
  write_bytes(job.paths[1], "\xBC\xD7\r\n");  // 甲 in GBK
  std::string lines;
  for (int i = 1; i <= 30; ++i)
    lines += std::to_string(i) + (i == 2 ? std::string(500, 'x') : "") + "\n";
  write_bytes(job.paths[2], lines);
  const std::atomic<bool> stop{false};
  RowCollector collector;
  run_preview(job, stop, [&collector](RunEvent event) { collector.heard(std::move(event)); });
  ASSERT_EQ(collector.rows.size(), 3u);

  const PreviewRow& ko = collector.rows[0];
  EXPECT_EQ(ko.encoding, "GBK（疑似 EUC-KR）");
  EXPECT_TRUE(ko.doubted);
  EXPECT_EQ(ko.result, FileResult::unchanged);
  // Its first lines as read: the Korean bytes as GBK.
  const std::string first_line = korean.substr(0, korean.find('\n'));
  const std::optional<std::string> as_gbk = decode_gbk(first_line);
  ASSERT_TRUE(as_gbk.has_value());
  EXPECT_TRUE(ko.opening.starts_with(*as_gbk + "\n")) << ko.opening;

  EXPECT_EQ(collector.rows[1].encoding, "GBK");
  EXPECT_FALSE(collector.rows[1].doubted);
  EXPECT_EQ(collector.rows[1].opening, "");  // it has changed lines instead

  // At most kPreviewOpeningLines lines, each at most kPreviewOpeningLineBytes bytes.
  std::string expected;
  for (std::size_t i = 1; i <= kPreviewOpeningLines; ++i) {
    expected += std::to_string(i);
    if (i == 2) expected += std::string(kPreviewOpeningLineBytes - 1, 'x') + "…";
    expected += "\n";
  }
  EXPECT_EQ(collector.rows[2].opening, expected);
}

}  // namespace
}  // namespace quillmere
