// quillmere-batch on files whose read encoding is in doubt: the doubt line right after the
// file's own line (alone when it has none), before the totals; the status unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_in_process.h"

namespace quillmere::cli {
namespace {

using quillmere::testing::read_bytes;
using quillmere::testing::write_bytes;
using Args = std::vector<std::string>;

std::string fixture(const std::string& name) {
  return read_bytes(std::string(QUILLMERE_DOUBT_FIXTURES) + "/" + name);
}

class BatchDoubt : public BatchInTempDir {
 protected:
  void SetUp() override {
    // Japanese and Korean prose that decodes as GBK; a rule that changes ja.txt's mojibake
    // (the byte pair A4 CE, "の" in EUC-JP, is "の" in GBK too) but not ko.txt's.
    write_bytes("ja.txt", fixture("ja.euc_jp"));
    write_bytes("ko.txt", fixture("ko.euc_kr"));
    write_bytes("zh.txt", fixture("zh_CN.gbk"));
    write_bytes("r.json", R"({"rules": [{"find": "の", "replace": "之"}]})");
  }
};

TEST_F(BatchDoubt, DoubtLineFollowsTheFileLineBeforeTheTotals) {
  const Args paths = {"ja.txt", "ko.txt", "zh.txt", "gone.txt"};
  struct Case {
    Args options;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{},
       "文件已成功转换: ja.txt\n"
       "编码存疑: ja.txt, 已按 GBK 读取, 可能是 EUC-JP\n"
       "编码存疑: ko.txt, 已按 GBK 读取, 可能是 EUC-KR\n"
       "文件不存在: gone.txt\n"},
      {{"--stats"},
       "文件已成功转换: ja.txt\n"
       "编码存疑: ja.txt, 已按 GBK 读取, 可能是 EUC-JP\n"
       "编码存疑: ko.txt, 已按 GBK 读取, 可能是 EUC-KR\n"
       "文件不存在: gone.txt\n"
       "替换: 4, 文件: ja.txt\n替换: 0, 文件: ko.txt\n替换: 0, 文件: zh.txt\n"
       "共替换 4 处，转换 3 个文件，失败 1 个\n"},
      {{"--dry-run", "--stats"},
       "预览: ja.txt, 编码: GBK, 替换: 4\n"
       "编码存疑: ja.txt, 已按 GBK 读取, 可能是 EUC-JP\n"
       "预览: ko.txt, 编码: GBK, 替换: 0\n"
       "编码存疑: ko.txt, 已按 GBK 读取, 可能是 EUC-KR\n"
       "预览: zh.txt, 编码: GBK, 替换: 0\n"
       "文件不存在: gone.txt\n"
       "共替换 4 处，转换 3 个文件，失败 1 个\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "" : c.options.front());
    Args args = c.options;
    args.insert(args.end(), {"--rules", "r.json"});
    args.insert(args.end(), paths.begin(), paths.end());
    const BatchRun run = batch(args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);  // gone.txt, as without the doubts
  }
  // Doubted files are still converted as read.
  EXPECT_TRUE(std::filesystem::exists("koOK.txt"));
  const BatchRun alone = batch({"--rules", "r.json", "ko.txt"});
  EXPECT_EQ(alone.status, 0);
}

}  // namespace
}  // namespace quillmere::cli
