// The batch tool reads a spreadsheet rule file given to --rules by its extension, .csv or
// .tsv in any case, and refuses a bad cell by its row and column.
#include <gtest/gtest.h>

#include <string>

#include "batch_in_process.h"

namespace quillmere::cli {
namespace {

using quillmere::testing::read_bytes;
using quillmere::testing::write_bytes;

TEST_F(BatchInTempDir, RulesFromCsvAndTsvTables) {
  const struct {
    const char* rule_file;
    std::string bytes;
  } cases[] = {
      {"r.csv", "\xEF\xBB\xBF查找,替换,方式\r\n\"甲,\"\"\",乙,\r\n\\d+,#,pattern\r\n"},
      {"R.TSV", "甲,\"\t乙\n\\d+\t#\t\n"},  // no header: the mode column is ignored ...
      // ... and GBK: 查找,替换,方式 / "甲,""",乙 / \d+,#,正则
      {"g.Csv",
       "\xB2\xE9\xD5\xD2,\xCC\xE6\xBB\xBB,\xB7\xBD\xCA\xBD\r\n\"\xBC\xD7,\"\"\",\xD2\xD2,\r\n"
       "\\d+,#,\xD5\xFD\xD4\xF2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule_file);
    write_bytes(c.rule_file, c.bytes);
    write_bytes("in.txt", "甲,\" 42 \\d+");
    const BatchRun r = batch({"--rules", c.rule_file, "in.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "文件已成功转换: in.txt\n");
    const bool pattern = c.rule_file[0] != 'R';
    EXPECT_EQ(read_bytes("inOK.txt"), pattern ? "乙 # \\d+" : "乙 42 #");
  }
}

TEST_F(BatchInTempDir, ABadCellMakesTheTableUnusable) {
  write_bytes("r.csv", "find,replace,enabled\na,b,true\nc,d,maybe\n");
  write_bytes("in.txt", "a");
  const BatchRun r = batch({"--rules", "r.csv", "in.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "quillmere-batch: 无法使用规则文件 r.csv: 第 3 行第 3 列（启用）：“maybe”应为 true 或 "
            "false、是或否、1 或 0\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace quillmere::cli
