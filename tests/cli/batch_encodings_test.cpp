// quillmere-batch with the encoding options, on the checked-in fixtures in every encoding:
// the dry run's labels, a chosen read encoding, the copies' encoding and line breaks, and
// a character the copy's encoding cannot hold.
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

// The fixture folder comes from a build macro; each test copies what it needs out of it, so copies
// are written beside those copies and never beside the checked-in files.
const fs::path kFixtures = QUILLMERE_ENCODING_FIXTURES;

class BatchEncodings : public BatchInTempDir {
 protected:
  // Runs before each test: the nine fixtures are copied under their own names, and r.json holds
  // the one rule 中 → 中文 that every run below uses. The tests then name these files without a
  // folder.
  void SetUp() override {
    for (const char* name : {"gbk", "gb18030", "big5", "shift_jis", "euc_jp", "euc_kr",
                             "windows_1252", "utf16le_nobom", "utf16be_nobom"})
      fs::copy_file(kFixtures / (std::string(name) + ".txt"),
                    dir.path() / (std::string(name) + ".txt"));
    write_bytes("r.json", R"({"rules": [{"find": "中", "replace": "中文"}]})");
  }
  // Drops only the \r of each "\r\n" pair, searching again from the start each time; "a\r\nb\r\n"
  // becomes "a\nb\n", and a lone \r is kept.
  static std::string crlf_to_lf(std::string bytes) {
    for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at, 1);
    return bytes;
  }
};

TEST_F(BatchEncodings, DryRunLabelsByTheReadOrderAndByAChosenEncoding) {
  const BatchRun order = batch({"--dry-run", "--rules", "r.json", "gbk.txt", "gb18030.txt",
                                "utf16le_nobom.txt", "utf16be_nobom.txt"});
  EXPECT_EQ(order.status, 0) << order.err;
  // With no --encoding, the tool labels each file with the encoding it read it in, and the lines
  // follow the order of the arguments.
  EXPECT_EQ(order.out,
            "预览: gbk.txt, 编码: GBK, 替换: 0\n"
            "预览: gb18030.txt, 编码: GB18030, 替换: 0\n"
            "预览: utf16le_nobom.txt, 编码: UTF-16LE, 替换: 1\n"
            "预览: utf16be_nobom.txt, 编码: UTF-16BE, 替换: 1\n");
  const struct {
    const char* option;
    const char* file;
    const char* label;
  } chosen[] = {
      {"--encoding=big5", "big5.txt", "Big5"},
      {"--encoding=SHIFT_JIS", "shift_jis.txt", "Shift_JIS"},
      {"--encoding=euc-jp", "euc_jp.txt", "EUC-JP"},
      {"--encoding=euc-kr", "euc_kr.txt", "EUC-KR"},
      {"--encoding=windows-1252", "windows_1252.txt", "Windows-1252"},
      {"--encoding=gb18030", "gbk.txt", "GB18030"},
  };
  // Each case forces the read encoding. The value's case and spelling vary, but the printed label
  // is fixed: "SHIFT_JIS" gives "Shift_JIS" and "euc-jp" gives "EUC-JP". The last case reads
  // gbk.txt as GB18030.
  for (const auto& c : chosen) {
    SCOPED_TRACE(c.option);
    const BatchRun run = batch({"--dry-run", "--rules", "r.json", c.option, c.file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("预览: ") + c.file + ", 编码: " + c.label + ", 替换: 0\n");
  }
  // GBK is forced on both files: gb18030.txt cannot be read and gets no copy, while gbk.txt still
  // converts, and the one failure alone makes the status 1.
  const BatchRun unfit =
      batch({"--rules", "r.json", "--encoding", "gbk", "gb18030.txt", "gbk.txt"});
  EXPECT_EQ(unfit.status, 1);
  EXPECT_EQ(unfit.out, "无法读取文件: gb18030.txt\n");
  EXPECT_FALSE(fs::exists("gb18030OK.txt"));
  EXPECT_TRUE(fs::exists("gbkOK.txt"));
}

TEST_F(BatchEncodings, CopiesInTheSourcesOwnEncodingAndLineBreaks) {
  const BatchRun run = batch({"--rules", "r.json", "--encoding", "big5", "--output-encoding",
                              "source", "--line-breaks", "lf", "big5.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_bytes("big5OK.txt"), crlf_to_lf(read_bytes("big5.txt")));
  const BatchRun utf16 = batch({"--rules", "r.json", "--output-encoding=source",
                                "--line-breaks=source", "utf16be_nobom.txt"});
  EXPECT_EQ(utf16.status, 0) << utf16.err;
  // 中 → 中文 in UTF-16BE, after the mark the copy gets.
  std::string expected = "\xFE\xFF" + read_bytes("utf16be_nobom.txt");
  const std::string zhong("\x4E\x2D", 2);
  // The find returns the start of the first 中, so inserting at +2 puts 文's two bytes right after
  // it.
  expected.insert(expected.find(zhong) + 2, std::string("\x65\x87", 2));
  EXPECT_EQ(read_bytes("utf16be_nobomOK.txt"), expected);
}

TEST_F(BatchEncodings, ACharacterTheCopyCannotHoldFailsTheFileAndWritesNothing) {
  write_bytes("emoji.txt", "第一行\r\n第二行 😀\r\n");
  const std::string line = "处理文件时出错: emoji.txt, 错误: 第 2 行的「😀」无法用 GBK 表示\n";
  const BatchRun run = batch({"--rules", "r.json", "--output-encoding", "gbk", "emoji.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, line);
  EXPECT_FALSE(fs::exists("emojiOK.txt"));
  // A dry run writes nothing, yet it fails in the same words, so the check that GBK can hold each
  // character happens without a copy being written.
  const BatchRun dry =
      batch({"--dry-run", "--rules", "r.json", "--output-encoding", "gbk", "emoji.txt"});
  EXPECT_EQ(dry.status, 1);
  EXPECT_EQ(dry.out, line);
  // GB18030 can hold the emoji, so the same file converts.
  const BatchRun gb18030 =
      batch({"--rules", "r.json", "--output-encoding", "gb18030", "emoji.txt"});
  EXPECT_EQ(gb18030.status, 0) << gb18030.out;
  EXPECT_TRUE(fs::exists("emojiOK.txt"));
}

}  // namespace
}  // namespace quillmere::cli
