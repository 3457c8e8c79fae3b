// quillmere-batch's own words: the usage page and every message of bad usage or of a rule
// file or output folder it cannot use, all in Chinese (the window's users read them).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch_in_process.h"
#include "cli/batch_options.h"

namespace quillmere::cli {
namespace {

namespace fs = std::filesystem;
using quillmere::testing::write_bytes;
using Args = std::vector<std::string>;

// True when the text holds a character of the CJK Unified Ideographs block (UTF-8 lead
// byte 0xE4 to 0xE9).
bool has_chinese(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xE4 && byte <= 0xE9) return true;
  }
  return false;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Each option the parser takes has its line in the option table, and every description
// (the text right of the option column, on its first line and the lines that go on) is
// worded in Chinese; escape lists and line forms aside, nothing is left in English.
TEST(BatchUsage, EveryOptionIsDescribedInChinese) {
  const std::string usage = kUsage;
  for (const char* option :
       {"  --regex ", "  --extended ", "  --output-dir 文件夹 ", "  --rules 规则文件 ",
        "  --dry-run ", "  --stats ", "  --same-names ", "  -r, --recursive ", "  --include 模式 ",
        "  --exclude 模式 ", "  --encoding 编码 ", "  --output-encoding 编码\n",
        "  --line-breaks 换行 ", "  --help ", "  -- "}) {
    EXPECT_NE(usage.find(std::string("\n") + option), std::string::npos) << option;
  }
  const std::vector<std::string> lines = lines_of(usage);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_TRUE(lines.front().starts_with("用法: quillmere-batch ")) << lines.front();
  for (const std::string& line : lines) {
    if (line.empty() || line.starts_with("      quillmere-batch ")) continue;
    if (line.find("\\xHH") != std::string::npos) continue;  // the list of escapes
    EXPECT_TRUE(has_chinese(line)) << "not in Chinese: " << line;
  }
  for (const char* english : {"usage", "PATH", "RULEFILE", "DIR", "Exit status", "default"}) {
    EXPECT_EQ(usage.find(english), std::string::npos) << english << " in\n" << usage;
  }
}

// Bad usage: one line naming what is wrong, then a line pointing to --help (not the whole
// usage page), status 2.
TEST(BatchUsage, BadUsageIsSaidInChinese) {
  struct Case {
    Args args;
    std::string message;
  };
  const Case cases[] = {
      {{}, "没有给出要转换的路径"},
      {{"--rules", "r.json"}, "没有给出要转换的路径"},
      {{"--frobnicate", "a"}, "未知选项 --frobnicate"},
      {{"--regex", "--extended", "a"}, "--regex 与 --extended 不能同时使用"},
      {{"a", "--output-dir"}, "--output-dir 后面需要一个文件夹"},
      {{"--output-dir=", "a"}, "--output-dir 后面需要一个文件夹"},
      {{"a", "--rules"}, "--rules 后面需要一个规则文件"},
      {{"--rules=", "a"}, "--rules 后面需要一个规则文件"},
      {{"a", "--encoding"}, "--encoding 后面需要一个编码"},
      {{"--encoding", "latin1", "a"},
       "--encoding 的值 latin1 无效，可用的值: auto、utf-8、gbk、gb18030、big5、shift_jis、"
       "euc-jp、euc-kr、utf-16le、utf-16be、windows-1252"},
      {{"--output-encoding=big5", "a"},
       "--output-encoding 的值 big5 无效，可用的值: utf-8、utf-8-bom、gbk、gb18030、source"},
      {{"--line-breaks", "cr", "a"}, "--line-breaks 的值 cr 无效，可用的值: crlf、lf、source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const BatchRun r = batch(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "quillmere-batch: " + c.message + "\n请用 quillmere-batch --help 查看用法\n");
  }
}

// A rule file or an output folder that cannot be used: one line naming it once, status 2.
TEST_F(BatchInTempDir, UnusableRuleFileAndOutputFolderAreSaidInChinese) {
  write_bytes("in.txt", "a\n");
  write_bytes("r.json", R"({"rules": [{"find": "a", "replace": "b"}]})");
  write_bytes("broken.json", R"({"rules": {}})");
  write_bytes("syntax.json", "{\"rules\": [\n  {\"find\": \"a\" \"replace\": \"b\"}\n]}");
  write_bytes("a file", "");
  write_bytes("mode.json", R"({"rules": [{"find": "a", "replace": "b", "mode": "regex"}]})");
  struct Case {
    Args args;
    std::string line;
  };
  const Case cases[] = {
      {{"in.txt"}, "没有规则文件: 工作目录中没有 txtmd.json，请用 --rules 指定规则文件"},
      {{"--rules", "broken.json", "in.txt"},
       "无法使用规则文件 broken.json: JSON 文件格式不正确：\"rules\" 应为数组 […]"},
      {{"--rules", "syntax.json", "in.txt"},
       "无法使用规则文件 syntax.json: 第 2 行第 16 列：意外的“\"replace\"”，应为“,”或“}”"},
      {{"--rules", "missing.json", "in.txt"},
       "无法使用规则文件 missing.json: 无法打开: 文件或文件夹不存在"},
      {{"--rules", "mode.json", "in.txt"},
       "无法使用规则文件 mode.json: 第 1 条规则的 \"mode\" 应为 \"plain\"、\"extended\" 或 "
       "\"pattern\""},
      {{"--rules", "r.json", "--output-dir", "nowhere", "in.txt"}, "输出文件夹 nowhere 不存在"},
      {{"--rules", "r.json", "--output-dir", "a file", "in.txt"}, "输出文件夹 a file 不是文件夹"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const BatchRun r = batch(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "quillmere-batch: " + c.line + "\n");
  }
  EXPECT_FALSE(fs::exists("inOK.txt"));
}

// Pattern rules whose compiled form would pass the memory allowed are refused before any
// file is read, with a line that says why; within it the same rules run.
TEST_F(BatchInTempDir, PatternRulesBeyondTheMemoryAllowedAreRefusedBeforeAnyFileIsRead) {
  write_bytes("in.txt", "a1 b22\n");
  write_bytes("r.json",
              R"({"rules": [{"find": "a\\d", "replace": "x"}, {"find": "b\\d+", "replace": "y"}]})");
  const Args args = {"--regex", "--rules", "r.json", "in.txt", "missing.txt"};
  std::ostringstream out, err;
  EXPECT_EQ(run_batch(args, out, err, BatchLimits{1024}), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "quillmere-batch: 正则规则太多: 规则文件 r.json 的 2 条规则编译后约需 1 MiB 内存，"
            "超过上限 0 MiB；请把规则分到几个规则文件中，分次转换\n");
  EXPECT_FALSE(fs::exists("inOK.txt"));
  EXPECT_EQ(batch(args).status, 1);  // the missing file fails; in.txt is converted
  EXPECT_TRUE(fs::exists("inOK.txt"));
}

}  // namespace
}  // namespace quillmere::cli
