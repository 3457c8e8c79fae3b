// quillmere-batch and the read order past UTF-8 (GBK, then GB2312, then UTF-16), whichever
// way the rules go through a file: streamed, many rules on the whole text, patterns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_in_process.h"

namespace quillmere::cli {
namespace {

using quillmere::testing::read_bytes;
using quillmere::testing::write_bytes;

// One rule, 中 → 文, after `never` rules whose find texts occur in no file.
std::string rule_file(int never) {
  std::string rules = R"({"rules": [)";
  for (int n = 0; n < never; ++n)
    rules += R"({"find": "〔从不出现)" + std::to_string(n) + R"(〕", "replace": "〔也不出现〕"}, )";
  return rules + R"({"find": "中", "replace": "文"}]})";
}

class BatchReadOrder : public BatchInTempDir {};

// Every byte sequence iconv's GB2312 table takes, its GBK table takes too (compared pair by
// pair, there is none that only GB2312 takes), so no file reaches GB2312: GBK before GB2312
// shows in a file both take. A1 A4 is one of the two pairs they read differently (GBK U+00B7 "·",
// GB2312 U+30FB "・"), so its label and its copy say which table read it.
TEST_F(BatchReadOrder, GbkComesBeforeGb2312AndUtf16WhicheverWayTheRulesGo) {
  write_bytes("both.txt", "\xA1\xA4\xD6\xD0\r\n");  // ·中 in GBK and in GB2312
  write_bytes("gbk.txt", "\x81\x40\xD6\xD0\n");     // 丂中: 81 40 is GBK's only
  // GBK and GB2312 fail on the marks (FF is no GBK byte, FE FF no GBK pair) and on 91 03.
  write_bytes("le.txt", std::string("\xFF\xFE\x2D\x4E\x0A\x00", 6));
  write_bytes("be.txt", std::string("\xFE\xFF\x4E\x2D", 4));
  write_bytes("nomark.txt", std::string("\x91\x03\x2D\x4E", 4));  // Α中, little-endian
  write_bytes("streamed.json", rule_file(0));
  write_bytes("many.json", rule_file(8));  // nine rules: the whole text, the shared filter

  struct Way {
    const char* name;
    std::vector<std::string> options;
  };
  const Way ways[] = {
      {"streamed", {"--rules", "streamed.json"}},
      {"many rules", {"--rules", "many.json"}},
      {"pattern", {"--regex", "--rules", "streamed.json"}},
      {"extended", {"--extended", "--rules", "streamed.json"}},
      {"extended, many rules", {"--extended", "--rules", "many.json"}},
  };
  const std::vector<std::string> files = {"both.txt", "gbk.txt", "le.txt", "be.txt",
                                          "nomark.txt"};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::vector<std::string> args = option_first("--dry-run", way.options);
    args.insert(args.end(), files.begin(), files.end());
    const BatchRun preview = batch(args);
    EXPECT_EQ(preview.status, 0) << preview.err;
    EXPECT_EQ(preview.out,
              "预览: both.txt, 编码: GBK, 替换: 1\n"
              "预览: gbk.txt, 编码: GBK, 替换: 1\n"
              "预览: le.txt, 编码: UTF-16LE, 替换: 1\n"
              "预览: be.txt, 编码: UTF-16BE, 替换: 1\n"
              "预览: nomark.txt, 编码: UTF-16LE, 替换: 1\n");

    args = way.options;
    args.insert(args.end(), files.begin(), files.end());
    const BatchRun run = batch(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "文件已成功转换: both.txt\n文件已成功转换: gbk.txt\n文件已成功转换: le.txt\n"
              "文件已成功转换: be.txt\n文件已成功转换: nomark.txt\n");
    EXPECT_EQ(read_bytes("bothOK.txt"), "·文\r\n");
    EXPECT_EQ(read_bytes("gbkOK.txt"), "丂文\r\n");
    EXPECT_EQ(read_bytes("leOK.txt"), "文\r\n");
    EXPECT_EQ(read_bytes("beOK.txt"), "文");
    EXPECT_EQ(read_bytes("nomarkOK.txt"), "Α文");
  }
}

}  // namespace
}  // namespace quillmere::cli
