// quillmere-batch end to end: the real program on real files in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "batch_process.h"
#include "support/native_separator.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;
using Result = testing::BatchProcessResult;

// This folder holds cases.tsv, the rule files, input/ and expected/.
const fs::path kFixtures = QUILLMERE_CLI_FIXTURES;

Result run_batch(const std::vector<std::string>& args, const fs::path& cwd) {
  return testing::run_batch_process(args, cwd);
}

// For names beyond ASCII: a path's narrow string is in the ANSI code page on Windows.
void write_file(const fs::path& path, std::string_view bytes) {
  // Truncates any earlier content. Because this function returns void, ASSERT_TRUE ends only this
  // helper on failure, not the calling test.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  ASSERT_TRUE(out) << path;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class BatchTool : public ::testing::Test {
 protected:
  testing::TempDir dir;
  fs::path cwd() const { return dir.path(); }
  // Keeps only the file name, so "input/gbk.txt" lands as gbk.txt in the temporary folder and the
  // tool is given bare names.
  void copy_fixture(const std::string& name) {
    fs::copy_file(kFixtures / name, cwd() / fs::path(name).filename());
  }
  // Lists only the top level of the temporary folder, sorted, so a test can prove that a run left
  // no other file behind.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(cwd()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Every fixture in every encoding, with the expected bytes worked out by Python's codecs.
TEST_F(BatchTool, FixturesInEveryEncodingGiveTheExpectedCopies) {
  // Each line holds five tab-separated fields: input, mode, rules, expected copy name and console
  // line. A missing trailing field reads as empty, and if the file cannot be opened no line is
  // read, which the count check at the end catches.
  std::ifstream cases(kFixtures / "cases.tsv");
  std::string line;
  int count = 0;
  while (std::getline(cases, line)) {
    std::istringstream fields(line);
    std::string input, mode, rules, expected, console;
    std::getline(fields, input, '\t');
    std::getline(fields, mode, '\t');
    std::getline(fields, rules, '\t');
    std::getline(fields, expected, '\t');
    std::getline(fields, console, '\t');
    SCOPED_TRACE(input);
    copy_fixture("input/" + input);
    // Several cases share one rule file. copy_file with default options fails when the target
    // exists, so a rule file is copied only the first time.
    if (!fs::exists(cwd() / rules)) copy_fixture(rules);
    std::vector<std::string> args;
    if (mode == "regex") args.push_back("--regex");
    args.insert(args.end(), {"--rules", rules, input});
    const Result r = run_batch(args, cwd());
    EXPECT_EQ(r.status, 0) << r.err;
    // An empty console field means the tool prints nothing; otherwise it prints exactly that line
    // and a newline.
    EXPECT_EQ(r.out, console.empty() ? "" : console + "\n");
    EXPECT_EQ(read_bytes((cwd() / expected).string()),
              read_bytes((kFixtures / "expected" / expected).string()));
    ++count;
  }
  EXPECT_GT(count, 0) << "no cases read from cases.tsv";
}

TEST_F(BatchTool, FailedFilesGiveStatusOneAndTheRestGoesOn) {
  copy_fixture("rules_plain.json");
  copy_fixture("input/gbk.txt");
  fs::create_directory(cwd() / "folder");
  write_bytes((cwd() / "bad.txt").string(), std::string("\x91\x03\x3D", 3));
  // The four paths are a missing file, a folder, a file the tool cannot read and a good file. Each
  // failure gets its own line, the rest go on, and any failure makes the status 1.
  const Result r =
      run_batch({"--rules=rules_plain.json", "missing.txt", "folder", "bad.txt", "gbk.txt"}, cwd());
  EXPECT_EQ(r.status, 1);
  std::istringstream lines(r.out);
  std::string l1, l2, l3, l4;
  std::getline(lines, l1);
  std::getline(lines, l2);
  std::getline(lines, l3);
  std::getline(lines, l4);
  EXPECT_EQ(l1, "文件不存在: missing.txt");
  // Only the prefix is fixed for the folder; the reason after it is not checked.
  EXPECT_TRUE(l2.starts_with("处理文件时出错: folder, 错误: ")) << l2;
  EXPECT_EQ(l3, "无法读取文件: bad.txt");
  EXPECT_EQ(l4, "文件已成功转换: gbk.txt");
  EXPECT_EQ(read_bytes((cwd() / "gbkOK.txt").string()),
            read_bytes((kFixtures / "expected/gbkOK.txt").string()));
}

TEST_F(BatchTool, CatastrophicPatternFailsItsFileQuickly) {
  write_bytes((cwd() / "r.json").string(), R"({"rules": [{"find": "(a+)+$", "replace": "x"}]})");
  // Sixty 'a' and then a 'b' make (a+)+$ backtrack without end in a backtracking engine. The tool
  // must fail this file and still convert ok.txt.
  write_bytes((cwd() / "slow.txt").string(), std::string(60, 'a') + "b\n");
  write_bytes((cwd() / "ok.txt").string(), "b\n");
  const auto start = std::chrono::steady_clock::now();
  const Result r = run_batch({"--regex", "--rules", "r.json", "slow.txt", "ok.txt"}, cwd());
  // The ten-second bound covers the whole run, both files included.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.starts_with("处理文件时出错: slow.txt, 错误: ")) << r.out;
  EXPECT_TRUE(fs::exists(cwd() / "okOK.txt"));
}

TEST_F(BatchTool, DefaultRuleFileFollowsTheRecord) {
  // With no --rules and no last_config.json, txtmd.json in the working folder supplies the rules,
  // and the copy ends its lines in CRLF: "a\n" becomes "T\r\n".
  write_bytes((cwd() / "txtmd.json").string(), R"({"rules": [{"find": "a", "replace": "T"}]})");
  write_bytes((cwd() / "in.txt").string(), "a\n");
  EXPECT_EQ(run_batch({"in.txt"}, cwd()).status, 0);
  EXPECT_EQ(read_bytes((cwd() / "inOK.txt").string()), "T\r\n");

  // A record naming a rule file that loads makes that file the rules.
  fs::create_directory(cwd() / "sets");
  // The name is built from a u8 string so it reaches the file system as UTF-8. The content begins
  // with a UTF-8 byte order mark, which loading must accept.
  write_file(cwd() / fs::path(u8"sets/我的.json"),
             "\xEF\xBB\xBF{\"rules\": [{\"find\": \"a\", \"replace\": \"I\"}]}");  // with BOM
  write_bytes((cwd() / "last_config.json").string(),
              R"({"last_imported_rule_file": "sets/\u6211\u7684.json"})");
  EXPECT_EQ(run_batch({"in.txt"}, cwd()).status, 0);
  EXPECT_EQ(read_bytes((cwd() / "inOK.txt").string()), "I\r\n");

  // A record naming a file that does not load falls back to txtmd.json.
  write_file(cwd() / fs::path(u8"sets/我的.json"), "{not json");
  EXPECT_EQ(run_batch({"in.txt"}, cwd()).status, 0);
  EXPECT_EQ(read_bytes((cwd() / "inOK.txt").string()), "T\r\n");
}

TEST_F(BatchTool, UnusableRuleFilesAndBadUsageGiveStatusTwoAndWriteNothing) {
  write_bytes((cwd() / "in.txt").string(), "a\n");
  struct Case {
    std::string rule_bytes;  // empty: no rule file at all
    std::vector<std::string> args;
    std::string err_part;
  };
  // Each case must give status 2, name its part in standard error, print nothing on standard
  // output and write no copy. In order the cases are: no txtmd.json, a missing --rules file,
  // cut-off JSON, rules that are not an array, a top-level array, a rule without replace, a
  // non-string find, non-UTF-8 bytes, no paths at all and an unknown option.
  const Case cases[] = {
      {"", {"in.txt"}, "txtmd.json"},
      {"", {"--rules", "nope.json", "in.txt"}, "nope.json"},
      {"{\"rules\": [", {"--rules", "r.json", "in.txt"}, "r.json"},
      {"{\"rules\": {}}", {"--rules", "r.json", "in.txt"}, "r.json"},
      {"[]", {"--rules", "r.json", "in.txt"}, "r.json"},
      {"{\"rules\": [{\"find\": \"a\"}]}", {"--rules", "r.json", "in.txt"}, "r.json"},
      {"{\"rules\": [{\"find\": 1, \"replace\": \"b\"}]}",
       {"--rules", "r.json", "in.txt"},
       "r.json"},
      {"{\"rules\": [{\"find\": \"\xD6\xD0\", \"replace\": \"b\"}]}",
       {"--rules", "r.json", "in.txt"},
       "r.json"},  // GBK bytes: not UTF-8
      {"{\"rules\": []}", {"--rules", "r.json"}, "路径"},
      {"{\"rules\": []}", {"--nope", "in.txt"}, "--nope"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule_bytes + " " + ::testing::PrintToString(c.args));
    // r.json is written only when the case has bytes and is removed after each case, so the first
    // two cases run with no r.json at all.
    if (!c.rule_bytes.empty()) write_bytes((cwd() / "r.json").string(), c.rule_bytes);
    const Result r = run_batch(c.args, cwd());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(cwd() / "inOK.txt"));
    fs::remove(cwd() / "r.json");
  }
  // After all the cases, in.txt is the only file left.
  EXPECT_EQ(files(), (std::vector<std::string>{"in.txt"}));
}

// Extended escapes into an output folder: blank lines squeezed, copies in the folder named
// as beside the source; a second source with the same copy name fails, the same source
// twice is converted twice; a missing folder is bad usage before any file is touched.
TEST_F(BatchTool, ExtendedRulesIntoAnOutputFolder) {
  namespace fs = std::filesystem;
  write_bytes(
      (cwd() / "r.json").string(),
      R"({"rules": [{"find": "\\n\\n", "replace": "\\n"}, {"find": "\\t", "replace": "\\u3000"}]})");
  fs::create_directories(cwd() / "a");
  fs::create_directories(cwd() / "b");
  fs::create_directories(cwd() / "out");
  write_bytes((cwd() / "a" / "x.txt").string(), "one\r\n\r\ntwo\tend\r\n");
  write_bytes((cwd() / "b" / "x.txt").string(), "other\n");
  // a/x.txt and b/x.txt both map to out/xOK.txt. The first claims that name and b/x.txt fails;
  // a/x.txt listed again converts again.
  const Result run = run_batch(
      {"--extended", "--rules", "r.json", "--output-dir", "out", "a/x.txt", "b/x.txt", "a/x.txt"},
      cwd());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read_bytes((cwd() / "out" / "xOK.txt").string()), "one\r\ntwo\u3000end\r\n");
  // With --output-dir, nothing is written beside the source.
  EXPECT_FALSE(fs::exists(cwd() / "a" / "xOK.txt"));
  EXPECT_EQ(run.out,
            "文件已成功转换: a/x.txt\n"
            "处理文件时出错: b/x.txt, 错误: 输出文件 out" QUILLMERE_NATIVE_SEPARATOR
            "xOK.txt 已由本次转换的 a/x.txt 生成，不会覆盖\n"
            "文件已成功转换: a/x.txt\n");

  // A missing output folder is bad usage (status 2) and is named in standard error.
  const Result missing = run_batch({"--rules", "r.json", "--output-dir=nowhere", "a/x.txt"}, cwd());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("nowhere"), std::string::npos) << missing.err;
  // --regex and --extended together are also bad usage.
  EXPECT_EQ(run_batch({"--regex", "--extended", "--rules", "r.json", "a/x.txt"}, cwd()).status, 2);

  // In JSON "\\q" reads as \q, which --extended rejects. This fails each file (status 1) rather
  // than the rule file, and the message names rule 1 and its find text.
  write_bytes((cwd() / "bad.json").string(), R"({"rules": [{"find": "a", "replace": "\\q"}]})");
  const Result bad = run_batch({"--extended", "--rules", "bad.json", "a/x.txt"}, cwd());
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "处理文件时出错: a/x.txt, 错误: 规则 1「a」的扩展式转义无效：\\q\n");
}

// No copy is written over a path of the run, beside the sources or into an output folder,
// in either order: that file fails before it is read, the other converts. A missing path
// takes no copy name.
TEST_F(BatchTool, NoCopyOverwritesAListedSource) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string kept;  // a listed file whose bytes stay "keep a\n"
  };
  // The first two cases list a.txt and aOK.txt in both orders; the next two do the same inside an
  // output folder. In the last, the missing path claims no copy name, so x.txt converts, and
  // aOK.txt, which is not listed, must stay untouched.
  const Case cases[] = {
      {{"a.txt", "aOK.txt"},
       "处理文件时出错: a.txt, 错误: 输出文件 aOK.txt 是本次转换的源文件，不会覆盖\n"
       "文件已成功转换: aOK.txt\n",
       "aOK.txt"},
      {{"aOK.txt", "a.txt"},
       "文件已成功转换: aOK.txt\n"
       "处理文件时出错: a.txt, 错误: 输出文件 aOK.txt 是本次转换的源文件，不会覆盖\n",
       "aOK.txt"},
      {{"--output-dir", "o2", "o2/nOK.txt", "s2/n.txt"},
       "文件已成功转换: o2/nOK.txt\n"
       "处理文件时出错: s2/n.txt, 错误: 输出文件 o2" QUILLMERE_NATIVE_SEPARATOR
       "nOK.txt 是本次转换的源文件，不会覆盖\n",
       "o2/nOK.txt"},
      {{"--output-dir", "s2", "s2/nOK.txt", "s2/n.txt"},
       "文件已成功转换: s2/nOK.txt\n"
       "处理文件时出错: s2/n.txt, 错误: 输出文件 s2" QUILLMERE_NATIVE_SEPARATOR
       "nOK.txt 是本次转换的源文件，不会覆盖\n",
       "s2/nOK.txt"},
      {{"--output-dir", "o2", "no/such/dir/x.txt", "x.txt"},
       "文件不存在: no/such/dir/x.txt\n文件已成功转换: x.txt\n",
       "aOK.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // Each case gets a fresh folder, so copies from one case cannot collide with the next.
    testing::TempDir scratch;
    const fs::path at = scratch.path();
    fs::create_directories(at / "o2");
    fs::create_directories(at / "s2");
    write_bytes((at / "r.json").string(), R"({"rules": [{"find": "a", "replace": "b"}]})");
    // Sources hold "a\n"; the files a copy might overwrite hold "keep a\n".
    for (const char* name : {"a.txt", "x.txt", "s2/n.txt"}) write_bytes((at / name).string(), "a\n");
    for (const char* name : {"aOK.txt", "o2/nOK.txt", "s2/nOK.txt"})
      write_bytes((at / name).string(), "keep a\n");
    std::vector<std::string> args = {"--rules", "r.json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = run_batch(args, at);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(read_bytes((at / c.kept).string()), "keep a\n");
  }
}

#ifndef _WIN32
// A copy larger than the file size limit (`ulimit -f`) fails its file with the reason in
// words; the system's default for that signal would end the program without a line.
TEST_F(BatchTool, ACopyOverTheFileSizeLimitFailsInWords) {
  write_file(cwd() / "rules.json", R"({"rules": [{"find": "a", "replace": "b"}]})");
  // 64 KiB of 'a' under the rule a → b gives a copy of the same size, which is over the 16 KiB
  // limit set below.
  write_file(cwd() / "big.txt", std::string(64 * 1024, 'a'));
  write_file(cwd() / "small.txt", "a\n");
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit lowered = before;
  lowered.rlim_cur = 16 * 1024;  // inherited by the batch tool
  // setrlimit lowers the limit for this test process too, so it is restored right after the run
  // and before any expectation can fail.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
  const Result r = run_batch({"--rules=rules.json", "big.txt", "small.txt"}, cwd());
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.out,
      "处理文件时出错: big.txt, 错误: 无法写入 bigOK.txt: 文件过大，超出了文件系统允许的大小\n"
      "文件已成功转换: small.txt\n");
  // The failed copy leaves no partial bigOK.txt.
  EXPECT_FALSE(fs::exists(cwd() / "bigOK.txt"));
  EXPECT_EQ(read_bytes((cwd() / "smallOK.txt").string()), "b\r\n");
}
#endif

// 100,000 levels of '[' in a member nobody reads: refused in words, never a crash; as the
// recorded rule file it is passed over for txtmd.json.
TEST_F(BatchTool, ADeeplyNestedRuleFileIsRefusedWithStatusTwo) {
  write_bytes((cwd() / "in.txt").string(), "a\n");
  // The prefix {"rules": [], "x": takes 19 columns, so the 64th '[' of "x" sits at column 83; with
  // the outer object that is the 65th level, the first one over 64.
  const std::string deep =
      "{\"rules\": [], \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  write_bytes((cwd() / "deep.json").string(), deep);
  const Result r = run_batch({"--rules", "deep.json", "in.txt"}, cwd());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("无法使用规则文件 deep.json: 第 1 行第 83 列：JSON 嵌套超过 64 层\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(cwd() / "inOK.txt"));

  write_bytes((cwd() / "txtmd.json").string(), R"({"rules": [{"find": "a", "replace": "b"}]})");
  // The recorded deep.json fails to load, so txtmd.json supplies the rules and the run succeeds.
  write_bytes((cwd() / "last_config.json").string(), R"({"last_imported_rule_file": "deep.json"})");
  EXPECT_EQ(run_batch({"in.txt"}, cwd()).status, 0);
  EXPECT_EQ(read_bytes((cwd() / "inOK.txt").string()), "b\r\n");
}

// Chapter headings renumbered from 第九十八章 on, past 第九十九章; a malformed counter in
// the same rule file fails every file and is named.
TEST_F(BatchTool, NumberingFromAStartGoesOnPastNinetyNine) {
  // ^第[^\n]+?章 matches a line start lazily up to the first 章. The four headings get 98, 99, 100
  // and 101 in Chinese numerals, and 第二天 has no 章, so it is left as it is.
  write_bytes((cwd() / "r.json").string(),
              R"({"rules": [{"find": "^第[^\n]+?章", "replace": "第{countzhcn:98}章"}]})");
  write_bytes((cwd() / "book.txt").string(),
              "第1章 起\r\n正文\r\n第2章 承\r\n第三章 转\r\n第4章 合\r\n第二天\r\n");
  const Result r = run_batch({"--regex", "--rules", "r.json", "book.txt"}, cwd());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "文件已成功转换: book.txt\n");
  EXPECT_EQ(read_bytes((cwd() / "bookOK.txt").string()),
            "第九十八章 起\r\n正文\r\n第九十九章 承\r\n"
            "第一百章 转\r\n第一百零一章 合\r\n第二天\r\n");

  // Rule 2 has an empty counter start. The rule file still loads (status 1, not 2), but every file
  // fails with a message naming rule 2 and its find text.
  write_bytes(
      (cwd() / "bad.json").string(),
      R"({"rules": [{"find": "a", "replace": "b"}, {"find": "^第", "replace": "{countzhcn:}"}]})");
  write_bytes((cwd() / "other.txt").string(), "abc\n");
  const Result bad = run_batch({"--regex", "--rules", "bad.json", "book.txt", "other.txt"}, cwd());
  EXPECT_EQ(bad.status, 1);
  const std::string reason = "规则 2「^第」的替换模板中有无效的编号占位符 {countzhcn:}\n";
  EXPECT_EQ(bad.out, "处理文件时出错: book.txt, 错误: " + reason +
                         "处理文件时出错: other.txt, 错误: " + reason);
}

TEST_F(BatchTool, HelpAndEmptyFiles) {
  // --help prints the usage on standard output with status 0.
  const Result help = run_batch({"--help"}, cwd());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("用法: quillmere-batch [--regex | --extended] [--rules 规则文件] "
                          "[--output-dir 文件夹] 路径..."),
            std::string::npos);
  EXPECT_NE(help.out.find("--extended "), std::string::npos);
  EXPECT_NE(help.out.find("--output-dir 文件夹 "), std::string::npos);
  write_bytes((cwd() / "r.json").string(), R"({"rules": [{"find": "^", "replace": "> "}]})");
  write_bytes((cwd() / "empty.txt").string(), "");
  // In plain mode "^" is literal text and an empty file holds none, so the copy stays empty.
  EXPECT_EQ(run_batch({"--rules", "r.json", "empty.txt"}, cwd()).status, 0);
  EXPECT_EQ(read_bytes((cwd() / "emptyOK.txt").string()), "");  // plain mode: stays empty
  // In regex mode "^" matches once at the start of the empty text, giving "> " with no line break
  // added.
  const Result regex = run_batch({"--regex", "--rules", "r.json", "empty.txt"}, cwd());
  EXPECT_EQ(regex.status, 0);
  EXPECT_EQ(read_bytes((cwd() / "emptyOK.txt").string()), "> ");
  EXPECT_EQ(regex.out, "文件已成功转换: empty.txt\n");
}

}  // namespace
}  // namespace quillmere
