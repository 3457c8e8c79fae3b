// quillmere-batch --dry-run: every path read and converted, nothing written, one line per path.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "batch_in_process.h"
#include "support/native_separator.h"

namespace quillmere::cli {
namespace {

namespace fs = std::filesystem;
using quillmere::testing::read_bytes;
using quillmere::testing::write_bytes;
using Args = std::vector<std::string>;
using Files = std::vector<std::pair<std::string, std::string>>;  // path, bytes

// Creates any parent folders first, so paths such as "sub/in.txt" and "sets/mine.json" can be
// written.
void write_files(const Files& files) {
  for (const auto& [path, bytes] : files) {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    write_bytes(path, bytes);
  }
}

// Everything under the working directory: each file's bytes and time, each folder's time.
std::map<std::string, std::string> snapshot() {
  std::map<std::string, std::string> entries;
  // Folders are entries too, with "<folder>" as their content plus their own time, so a new entry
  // anywhere or any changed time makes two snapshots differ.
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    const std::string time =
        " @" + std::to_string(entry.last_write_time().time_since_epoch().count());
    // generic_string keys use forward slashes, so the map's keys are written the same way on every
    // platform.
    entries[entry.path().generic_string()] =
        (entry.is_regular_file() ? read_bytes(entry.path().string()) : "<folder>") + time;
  }
  return entries;
}

// Three bytes that the run reports as unreadable; the length is given explicitly to the
// constructor.
const std::string kUndecodable("\x91\x03\x3D", 3);
const std::string kOneRule = R"({"rules": [{"find": "a", "replace": "b"}]})";

// Beside the sources, into an output folder (a copy that is there already included), with
// the rule file chosen by the record or txtmd.json: the folder is as it was, to the byte and
// the time, whatever the run says.
TEST(BatchDryRun, WritesNothing) {
  // Every case starts with these: out holds only .keep so the folder exists, and out2 already
  // holds an inOK.txt that the third case must leave untouched.
  const Files common = {{"in.txt", "a\n"},      {"same.txt", "z\n"}, {"bad.txt", kUndecodable},
                        {"sub/in.txt", "aa\n"}, {"out/.keep", ""},   {"out2/inOK.txt", "old\r\n"}};
  const std::string chained =
      R"({"rules": [{"find": "a", "replace": "I"}, {"find": "I", "replace": "II"}]})";
  struct Case {
    Files files;
    Args args;
    int status;
    std::string out;
  };
  // In the second case both inputs would become out/inOK.txt, so the second is refused and the
  // status is 1; an output folder that does not exist, or no rule file at all, ends with status 2
  // and nothing printed.
  const Case cases[] = {
      {{{"r.json", kOneRule}},
       {"--dry-run", "--rules", "r.json", "in.txt", "same.txt", "bad.txt", "gone.txt"},
       1,
       "预览: in.txt, 编码: UTF-8, 替换: 1\n预览: same.txt, 编码: UTF-8, 替换: 0\n"
       "无法读取文件: bad.txt\n文件不存在: gone.txt\n"},
      {{{"r.json", kOneRule}},
       {"--rules", "r.json", "--output-dir", "out", "--dry-run", "in.txt", "sub/in.txt"},
       1,
       "预览: in.txt, 编码: UTF-8, 替换: 1\n"
       "处理文件时出错: sub/in.txt, 错误: 输出文件 out" QUILLMERE_NATIVE_SEPARATOR
       "inOK.txt 已由本次转换的 in.txt "
       "生成，不会覆盖\n"},
      {{{"r.json", kOneRule}},
       {"--dry-run", "--stats", "--output-dir=out2", "--rules=r.json", "in.txt"},
       0,
       "预览: in.txt, 编码: UTF-8, 替换: 1\n共替换 1 处，转换 1 个文件，失败 0 个\n"},
      {{{"r.json", kOneRule}},
       {"--dry-run", "--rules", "r.json", "--output-dir", "nowhere", "in.txt"},
       2,
       ""},
      // Without --rules: txtmd.json, or the file the record names (its chained rules make 2).
      {{{"txtmd.json", kOneRule}},
       {"--dry-run", "in.txt"},
       0,
       "预览: in.txt, 编码: UTF-8, 替换: 1\n"},
      {{{"txtmd.json", kOneRule},
        {"sets/mine.json", chained},
        {"last_config.json", R"({"last_imported_rule_file": "sets/mine.json"})"}},
       {"--dry-run", "--stats", "in.txt", "sub/in.txt"},
       0,
       "预览: in.txt, 编码: UTF-8, 替换: 2\n预览: sub/in.txt, 编码: UTF-8, 替换: 4\n"
       "共替换 6 处，转换 2 个文件，失败 0 个\n"},
      {{{"txtmd.json", kOneRule},
        {"last_config.json", R"({"last_imported_rule_file": "sets/missing.json"})"}},
       {"--dry-run", "in.txt"},
       0,
       "预览: in.txt, 编码: UTF-8, 替换: 1\n"},
      {{}, {"--dry-run", "in.txt"}, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // Each case gets a fresh temporary folder as its working directory, so the relative paths and
    // the record's "sets/mine.json" resolve there.
    quillmere::testing::TempDir dir;
    quillmere::testing::ScopedWorkingDir cwd(dir.path());
    write_files(common);
    write_files(c.files);
    // Taken after the files are written, so only the run's own effects can make the later snapshot
    // differ.
    const auto before = snapshot();
    const BatchRun r = batch(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(snapshot(), before);
  }
}

class BatchDryRunLines : public BatchInTempDir {};

// Each kind of file gets its line, in path order; a folder fails as in a run.
TEST_F(BatchDryRunLines, OneLinePerPathWithTheEncodingAndTheReplacements) {
  // le.txt is FF FE and then "aa" in UTF-16LE, two replacements; be.txt is FE FF and then "az" in
  // UTF-16BE, one replacement.
  write_files({{"r.json", kOneRule},
               {"changed.txt", "aaa\n"},
               {"same.txt", "zzz\n"},
               {"bom.txt",
                "\xEF\xBB\xBF"
                "a\n"},
               {"gbk.txt",
                "\xD6\xD0"
                "a\r\n"},  // 中a
               {"le.txt", std::string("\xFF\xFE"
                                      "a\0a\0",
                                      6)},
               {"be.txt", std::string("\xFE\xFF\0a\0z", 6)},
               {"bad.txt", kUndecodable}});
  fs::create_directory("sub");
  // The lines come in argument order: each readable file in turn, with the missing, unreadable and
  // folder paths reported where they stand.
  const BatchRun r = batch({"--dry-run", "--rules", "r.json", "changed.txt", "same.txt", "bom.txt",
                            "gbk.txt", "le.txt", "be.txt", "gone.txt", "bad.txt", "sub"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "预览: changed.txt, 编码: UTF-8, 替换: 3\n"
            "预览: same.txt, 编码: UTF-8, 替换: 0\n"
            "预览: bom.txt, 编码: UTF-8 (BOM), 替换: 1\n"
            "预览: gbk.txt, 编码: GBK, 替换: 1\n"
            "预览: le.txt, 编码: UTF-16LE, 替换: 2\n"
            "预览: be.txt, 编码: UTF-16BE, 替换: 1\n"
            "文件不存在: gone.txt\n"
            "无法读取文件: bad.txt\n"
            "处理文件时出错: sub, 错误: 无法读取 sub: 这是一个文件夹，不是文件\n");
  EXPECT_EQ(r.err, "");
  // A preview with replacements still writes no output file.
  EXPECT_FALSE(fs::exists("changedOK.txt"));
}

// A rule that cannot be used fails every file in a dry run as in a run, in the run's words.
TEST_F(BatchDryRunLines, RulesThatFailGiveTheRunsFailureLines) {
  write_files({{"x.txt", "a\n"}, {"y.txt", "b\n"}});
  struct Case {
    std::string mode, rules, error;
  };
  // Each error names the rule's number and its find text; the second set fails at rule 2 even
  // though rule 1 is valid.
  const Case cases[] = {
      {"--regex", R"({"rules": [{"find": "(", "replace": "x"}]})",
       "规则 1「(」的正则表达式无效（位置 1）：缺少右括号 )"},
      {"--regex",
       R"({"rules": [{"find": "b", "replace": "y"}, {"find": "[ab]", "replace": "\\2"}]})",
       "规则 2「[ab]」的替换模板引用了不存在的分组 2"},
      {"--extended", R"({"rules": [{"find": "a", "replace": "\\q"}]})",
       "规则 1「a」的扩展式转义无效：\\q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    write_bytes("r.json", c.rules);
    // With --dry-run put first by option_first, and without it, the status and the lines must be
    // identical, every file failing with the same message.
    for (const bool dry : {true, false}) {
      const Args args = {c.mode, "--rules", "r.json", "x.txt", "y.txt"};
      const BatchRun r = batch(dry ? option_first("--dry-run", args) : args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "处理文件时出错: x.txt, 错误: " + c.error +
                           "\n处理文件时出错: y.txt, 错误: " + c.error + "\n");
    }
    // A failing rule set leaves no output, whether the run was a preview or not.
    EXPECT_FALSE(fs::exists("xOK.txt"));
  }
}

// The exit status of a dry run is that of the run with the same arguments.
TEST_F(BatchDryRunLines, ExitStatusIsTheRuns) {
  // broken.json is cut short, so it cannot be parsed.
  write_files({{"r.json", kOneRule},
               {"broken.json", "{\"rules\": ["},
               {"in.txt", "a\n"},
               {"same.txt", "z\n"},
               {"bad.txt", kUndecodable}});
  struct Case {
    Args args;
    int status;
  };
  // A path given twice still ends with 0; a missing or unreadable input gives 1; a broken or
  // absent rule file, no input paths, both --regex and --extended, or a missing output folder give
  // 2.
  const Case cases[] = {
      {{"--rules", "r.json", "in.txt", "same.txt"}, 0},
      {{"--stats", "--rules", "r.json", "in.txt", "in.txt"}, 0},
      {{"--rules", "r.json", "in.txt", "gone.txt"}, 1},
      {{"--rules", "r.json", "bad.txt", "in.txt"}, 1},
      {{"--rules", "broken.json", "in.txt"}, 2},
      {{"--rules", "none.json", "in.txt"}, 2},
      {{"in.txt"}, 2},  // no txtmd.json
      {{"--rules", "r.json"}, 2},
      {{"--rules", "r.json", "--regex", "--extended", "in.txt"}, 2},
      {{"--rules", "r.json", "--output-dir", "nowhere", "in.txt"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The preview runs first and must not leave inOK.txt; the real run may then write it, and
    // removing it below keeps the next case's check meaningful.
    const BatchRun preview = batch(option_first("--dry-run", c.args));
    EXPECT_FALSE(fs::exists("inOK.txt"));
    const BatchRun run = batch(c.args);
    EXPECT_EQ(preview.status, c.status) << preview.err;
    EXPECT_EQ(run.status, c.status) << run.err;
    // Besides the status, both runs must write the same error output.
    EXPECT_EQ(preview.err, run.err);
    fs::remove("inOK.txt");
  }
}

TEST_F(BatchDryRunLines, HelpNamesBothOptions) {
  const BatchRun help = batch({"--help"});
  EXPECT_EQ(help.status, 0);
  // Each option must start a help line indented by two spaces, and the help must show the formats
  // of the preview line and the totals line.
  EXPECT_NE(help.out.find("\n  --dry-run "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("\n  --stats "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("预览: 路径, 编码: 编码名, 替换: N"), std::string::npos);
  EXPECT_NE(help.out.find("共替换 N 处，转换 F 个文件，失败 K 个"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::cli
