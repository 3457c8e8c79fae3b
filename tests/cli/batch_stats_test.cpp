// quillmere-batch --stats: each converted file's replacements and the run's totals after the
// usual lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_in_process.h"

namespace quillmere::cli {
namespace {

namespace fs = std::filesystem;
using quillmere::testing::read_bytes;
using quillmere::testing::write_bytes;
using Args = std::vector<std::string>;

class BatchStats : public BatchInTempDir {};

// Chained rules count on the text as the rules before them left it. The run's lines come
// first, exactly as without --stats; the copies are the same too.
TEST_F(BatchStats, ReplacementsPerFileAndInAllAfterTheUsualLines) {
  write_bytes("bad.txt", std::string("\x91\x03\x3D", 3));
  fs::create_directory("sub");
  struct Case {
    const char* mode;  // nullptr: plain
    std::string rules;
    Args paths;
    std::string lines, stats;
    int status;
    std::string copy, copy_bytes;  // one copy to look at
  };
  const Case cases[] = {
      {nullptr,
       R"({"rules": [{"find": "a", "replace": "bb"}, {"find": "", "replace": "x"},
                     {"find": "b", "replace": "c"}, {"find": "cc", "replace": "d"}]})",
       {"x.txt", "y.txt", "z.txt", "gone.txt", "bad.txt"},
       "文件已成功转换: x.txt\n文件已成功转换: z.txt\n文件不存在: gone.txt\n无法读取文件: "
       "bad.txt\n",
       "替换: 5, 文件: x.txt\n替换: 0, 文件: y.txt\n替换: 2, 文件: z.txt\n"
       "共替换 7 处，转换 3 个文件，失败 2 个\n",
       1,
       "xOK.txt",
       "dc\r\n"},
      {"--regex",
       R"({"rules": [{"find": "[0-9]+", "replace": "#"}, {"find": "#", "replace": "<#>"}]})",
       {"n.txt", "sub", "n.txt"},
       "文件已成功转换: n.txt\n处理文件时出错: sub, 错误: 无法读取 sub: 这是一个文件夹，不是文件\n"
       "文件已成功转换: n.txt\n",
       "替换: 6, 文件: n.txt\n替换: 6, 文件: n.txt\n共替换 12 处，转换 2 个文件，失败 1 个\n",
       1,
       "nOK.txt",
       "<#> <#> <#>\r\n"},
      {"--extended",
       R"({"rules": [{"find": "\\t", "replace": "\\u3000"}, {"find": "\\u3000", "replace": "_"}]})",
       {"t.txt", "y.txt"},
       "文件已成功转换: t.txt\n",
       "替换: 4, 文件: t.txt\n替换: 0, 文件: y.txt\n共替换 4 处，转换 2 个文件，失败 0 个\n",
       0,
       "tOK.txt",
       "a_b_c\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    write_bytes("r.json", c.rules);
    Args args;
    if (c.mode) args.push_back(c.mode);
    args.insert(args.end(), {"--rules", "r.json"});
    args.insert(args.end(), c.paths.begin(), c.paths.end());
    for (const bool stats : {false, true}) {
      write_bytes("x.txt", "ab\n");  // a→bb: bbb (1), b→c: ccc (3), cc→d: dc (1)
      write_bytes("y.txt", "q\n");
      write_bytes("z.txt", "b b\n");
      write_bytes("n.txt", "1 22 333\n");
      write_bytes("t.txt", "a\tb\tc\n");
      fs::remove(c.copy);
      const BatchRun r = batch(stats ? option_first("--stats", args) : args);
      EXPECT_EQ(r.status, c.status) << r.err;
      EXPECT_EQ(r.out, stats ? c.lines + c.stats : c.lines);
      EXPECT_EQ(read_bytes(c.copy), c.copy_bytes);
    }
  }
}

// Both together: the dry-run lines, then only the totals, which are the run's.
TEST_F(BatchStats, WithADryRunTheTotalsFollowThePreviewLines) {
  write_bytes("r.json",
              R"({"rules": [{"find": "a", "replace": "aa"}, {"find": "aa", "replace": "b"}]})");
  write_bytes("x.txt", "a a\n");  // a→aa twice, then aa→b twice
  write_bytes("y.txt", "q\n");
  const Args paths = {"x.txt", "gone.txt", "y.txt"};
  Args dry = {"--stats", "--rules", "r.json", "--dry-run"};
  dry.insert(dry.end(), paths.begin(), paths.end());
  const BatchRun preview = batch(dry);
  EXPECT_EQ(preview.status, 1);
  EXPECT_EQ(
      preview.out,
      "预览: x.txt, 编码: UTF-8, 替换: 4\n文件不存在: gone.txt\n预览: y.txt, 编码: UTF-8, 替换: 0\n"
      "共替换 4 处，转换 2 个文件，失败 1 个\n");
  EXPECT_FALSE(fs::exists("xOK.txt"));

  Args run = {"--rules", "r.json", "--stats"};
  run.insert(run.end(), paths.begin(), paths.end());
  const BatchRun real = batch(run);
  EXPECT_EQ(real.status, preview.status);
  EXPECT_EQ(
      real.out,
      "文件已成功转换: x.txt\n文件不存在: gone.txt\n替换: 4, 文件: x.txt\n替换: 0, 文件: y.txt\n"
      "共替换 4 处，转换 2 个文件，失败 1 个\n");
  EXPECT_EQ(read_bytes("xOK.txt"), "b b\r\n");
}

}  // namespace
}  // namespace quillmere::cli
