// The words of real failures: what the engine reports, as the user reads it.
#include "messages/failure_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "engine/conversion_run.h"
#include "engine/pattern_replace.h"
#include "fs/file_io.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

// Compilation and application share one try, so a failure from either step is described. "(no
// failure)" makes a passing rule show up plainly in a mismatch instead of as an empty string. The
// default "aaa" gives a pattern like "a" three matches, so template and counter failures that only
// arise while a match is expanded come through too.
std::string text_of_pattern_failure(const Rule& rule, std::string_view text = "aaa") {
  try {
    PatternRule compiled(rule);
    compiled.apply(text);
  } catch (const std::exception& e) {
    return describe(e);
  }
  return "(no failure)";
}

// A pattern or template compiled on its own: the words without a rule's name.
TEST(FailureText, PatternsAndTemplates) {
  struct Case {
    Rule rule;
    const char* text;
  };
  // Pattern failures carry a position. Template failures quote the piece as written, such as the
  // bad placeholder or escape.
  const Case cases[] = {
      {{"(", "x"}, "正则表达式无效（位置 1）：缺少右括号 )"},
      {{"a", "\\2"}, "替换模板引用了不存在的分组 2"},
      {{"(?P<x>a)", "\\g<y>"}, "替换模板引用了不存在的分组名 y"},
      {{"a", "x\\"}, "替换模板以单独的反斜杠结尾"},
      {{"a", "\\gx"}, "替换模板中 \\g 之后应为 <组号> 或 <组名>"},
      {{"a", "\\g<>"}, "替换模板中 \\g<> 缺少组号或组名"},
      {{"a", "\\q"}, "替换模板中有无效的转义 \\q"},
      {{"a", "第{countzhcn:一}章"}, "替换模板中有无效的编号占位符 {countzhcn:一}"},
      {{"a", "{counter:9223372036854775806}"},
       "编号 {counter:9223372036854775806} 超出 64 位整数的范围，此文件未转换"},
  };
  for (const Case& c : cases) EXPECT_EQ(text_of_pattern_failure(c.rule), c.text) << c.rule.find;
  // The nested quantifier cannot match 40 a's followed by b, and it backtracks until the match
  // limit stops it. The failure arises in apply, not while compiling, and names the limit instead
  // of a position.
  const std::string runaway = text_of_pattern_failure({"(a+)+$", "x"}, std::string(40, 'a') + "b");
  EXPECT_EQ(runaway, "正则表达式回溯过多，已超出匹配上限：匹配次数");
}

// The failure of a rule in a run: its number and find text first, then the engine's
// error in Chinese, keyed by its code, at a place counted in characters. An error without
// words of ours keeps the engine's text in brackets.
TEST(FailureText, RunFailuresNameTheRule) {
  // The file holds "text\n", so finds like "t" match and the replacement template is actually
  // expanded.
  testing::TempDir dir;
  const std::string file = dir.file("in.txt");
  testing::write_bytes(file, "text\n");
  struct Case {
    SearchMode mode;
    RuleSet rules;
    std::string text;
  };
  // The find is 36 characters long. The rule's name shows only its first 30 a's and an ellipsis,
  // yet the error position, 36, counts the whole find.
  const std::string long_find = std::string(35, 'a') + "(";
  // Rule numbers count from 1 and include a rule with an empty find, which makes "?" rule 3.
  // Positions count characters, not bytes: in "章节(" the error is at 3, though the two Chinese
  // characters alone take 6 bytes in UTF-8. A newline in a find is shown escaped as \n.
  const Case cases[] = {
      {SearchMode::pattern, {{"a", "b"}, {"", "skipped"}, {"?", "x"}},
       "规则 3「?」的正则表达式无效（位置 0）：量词前面没有可以重复的内容"},
      {SearchMode::pattern, {{"章节(", "x"}}, "规则 1「章节(」的正则表达式无效（位置 3）：缺少右括号 )"},
      {SearchMode::pattern, {{"第二章)", "x"}}, "规则 1「第二章)」的正则表达式无效（位置 3）：多余的右括号 )"},
      {SearchMode::pattern, {{"[甲乙", "x"}}, "规则 1「[甲乙」的正则表达式无效（位置 3）：字符类缺少结尾的 ]"},
      {SearchMode::pattern, {{"\\", "x"}}, "规则 1「\\」的正则表达式无效（位置 1）：末尾是单独的反斜杠"},
      {SearchMode::pattern, {{"a{3,1}", "x"}},
       "规则 1「a{3,1}」的正则表达式无效（位置 5）：{} 量词中的两个数字前大后小"},
      {SearchMode::pattern, {{"(?<=a+)b", "x"}},
       "规则 1「(?<=a+)b」的正则表达式无效（位置 0）：后行断言 (?<= 或 (?<! 的长度不固定"},
      {SearchMode::pattern, {{"\\k<没有>", "x"}},
       "规则 1「\\k<没有>」的正则表达式无效（位置 3）：引用了不存在的分组"},
      {SearchMode::pattern, {{"a\\C", "x"}},
       "规则 1「a\\C」的正则表达式无效（位置 3）：不允许使用 \\C（它会把一个字符拆开）"},
      {SearchMode::pattern, {{"\\i", "x"}}, "规则 1「\\i」的正则表达式无效（位置 1）：反斜杠之后的字符无法识别"},
      {SearchMode::pattern, {{"(?C256)", "x"}},
       "规则 1「(?C256)」的正则表达式无效（位置 6）（PCRE2：number after (?C is greater than 255）"},
      {SearchMode::pattern, {{"x", "x"}, {long_find, "x"}},
       "规则 2「" + std::string(30, 'a') + "…」的正则表达式无效（位置 36）：缺少右括号 )"},
      {SearchMode::pattern, {{"a\n(", "x"}}, "规则 1「a\\n(」的正则表达式无效（位置 3）：缺少右括号 )"},
      {SearchMode::pattern, {{"t", "\\2"}}, "规则 1「t」的替换模板引用了不存在的分组 2"},
      {SearchMode::pattern, {{"t", "\\q"}}, "规则 1「t」的替换模板中有无效的转义 \\q"},
      {SearchMode::pattern, {{"t", "x"}, {"x", "第{counter:1,1,0}章"}},
       "规则 2「x」的替换模板中有无效的编号占位符 {counter:1,1,0}"},
      {SearchMode::pattern, {{"t", "{counter:9223372036854775807}"}},
       "规则 1「t」的编号 {counter:9223372036854775807} 超出 64 位整数的范围，此文件未转换"},
      {SearchMode::extended, {{"t", "x"}, {"换行\\q", "y"}}, "规则 2「换行\\q」的扩展式转义无效：\\q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConversionOptions options;
    options.mode = c.mode;
    options.write_copies = false;
    RunObserver observer;
    const RunSummary summary = convert_files({file}, c.rules, options, observer);
    // ASSERT keeps the indexing of files[0] and its failure below from running on a missing
    // element.
    ASSERT_EQ(summary.files.size(), 1u);
    ASSERT_TRUE(summary.files[0].failure.has_value());
    EXPECT_EQ(describe(*summary.files[0].failure), c.text);
  }
  // A rule that fails while it matches, not as it compiles, is named as well.
  testing::write_bytes(file, std::string(40, 'a') + "b\n");
  ConversionOptions options;
  options.mode = SearchMode::pattern;
  options.write_copies = false;
  RunObserver observer;
  const RunSummary summary =
      convert_files({file}, {{"b", "c"}, {"(a+)+$", "x"}}, options, observer);
  ASSERT_TRUE(summary.files.at(0).failure.has_value());
  EXPECT_EQ(describe(*summary.files[0].failure),
            "规则 2「(a+)+$」的正则表达式回溯过多，已超出匹配上限：匹配次数");
}

TEST(FailureText, FilesNameThePathAndTheSystemsReason) {
  testing::TempDir dir;
  auto text_of = [](const std::string& path) {
    try {
      read_file_bytes(path);
    } catch (const std::exception& e) {
      return describe(e);
    }
    return std::string("(no failure)");
  };
  const std::string missing = dir.file("missing.txt");
  // The wording names the operation that failed: a missing file fails to open, while a folder
  // fails as it is read.
  EXPECT_EQ(text_of(missing), "无法打开 " + missing + ": 文件或文件夹不存在");
  EXPECT_EQ(text_of(dir.path().string()),
            "无法读取 " + dir.path().string() + ": 这是一个文件夹，不是文件");
}

// A file's failure names the system's reason in our words, whichever numbering it came in.
TEST(FailureText, SystemReasonsInChinese) {
  // Known codes read the same whether they came as errno values or Windows error numbers.
  EXPECT_EQ(describe(FileFailure{FileOperation::write, "规则.json", SystemError::of_errno(EACCES)}),
            "无法写入 规则.json: 没有访问权限");
  EXPECT_EQ(describe(FileFailure{FileOperation::replace, "C:\\r.json",
                                 SystemError::of_windows_error(32)}),
            "无法替换 C:\\r.json: 文件正被其他程序使用");
  // A code without our words falls back to its number, labelled by the numbering it came in.
  EXPECT_EQ(describe(FileFailure{FileOperation::open, "a", SystemError::of_errno(100000)}),
            "无法打开 a: 系统错误 100000");
  EXPECT_EQ(describe(FileFailure{FileOperation::replace, "C:\\a.txt",
                                 SystemError::of_windows_error(4999)}),
            "无法替换 C:\\a.txt: Windows 错误 4999");
  // Errno 0 carries no reason, so the text ends after the path.
  EXPECT_EQ(describe(FileFailure{FileOperation::create_temporary, "a", SystemError::of_errno(0)}),
            "无法创建临时文件于 a");
}

#ifndef _WIN32
// Real failures that came in the system's English before: a copy over a folder, and a
// write past the largest file the process may write.
TEST(FailureText, RealFileFailuresInChinese) {
  testing::TempDir dir;
  // The folder has a file's name, so only its kind makes the replace fail.
  const std::string folder = dir.file("txtmd.json");
  std::filesystem::create_directory(folder);
  try {
    replace_file_atomically(folder, "{}");
    ADD_FAILURE() << "a folder was replaced";
  } catch (const std::exception& e) {
    EXPECT_EQ(describe(e), "无法替换 " + folder + ": 这是一个文件夹，不是文件");
  }

  const std::string big = dir.file("bigOK.txt");
  // The limit in force is saved so it can be restored after the write.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 16;
  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error the code can describe
  // instead of ending the process. The signal is ignored before the limit is lowered.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string text;
  try {
    // Sixty-four bytes against a 16-byte limit makes the write fail partway.
    write_file_bytes(big, std::string(64, 'x'));
    text = "(no failure)";
  } catch (const std::exception& e) {
    text = describe(e);
  }
  // The limit and the signal are restored before the expectation, so later tests write with the
  // process's own limit.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(text, "无法写入 " + big + ": 文件过大，超出了文件系统允许的大小");
}
#endif

TEST(FailureText, OtherFailuresKeepTheirOwnText) {
  // An exception that is not a Failure keeps its what() text. A Failure holding no reason, or
  // OtherFailure, reads as an unknown error.
  EXPECT_EQ(describe(std::runtime_error("boom")), "boom");
  EXPECT_EQ(describe(Failure{OtherFailure{}, {}}), "未知错误");
  EXPECT_EQ(describe(Failure{}), "未知错误");
  // 4 shifted left by 30 is 4294967296 bytes, which the text gives as "4 GiB".
  EXPECT_EQ(describe(Failure{TextTooLong{std::size_t{4} << 30}, {}}),
            "替换后的文本将超过 4 GiB 的上限，此文件未转换");
}

}  // namespace
}  // namespace quillmere
