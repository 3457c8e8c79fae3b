// The console line and the report reason of each kind of outcome.
#include "messages/run_lines.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Each outcome is paired with its optional console line and its report reason. An unchanged file
// gets no console line. Both a changed and an unchanged file get an empty reason.
TEST(RunLines, OneLineAtMostPerOutcome) {
  // The cause is a folder given as a file, with no failing rule. Its words make the whole reason
  // and also follow "错误:" in the console line.
  const Failure folder{IsFolder{"/in/d"}, {}};
  struct Case {
    FileOutcome outcome;
    std::optional<std::string> line;
    std::string reason;
  };
  // A failed outcome without a Failure falls back to 未知错误 in both texts. An undecodable file's
  // reason lists every encoding it was found not to be.
  const Case cases[] = {
      {{"/in/a.txt", FileResult::changed, std::nullopt}, "文件已成功转换: /in/a.txt", ""},
      {{"/in/a.txt", FileResult::unchanged, std::nullopt}, std::nullopt, ""},
      {{"/in/b.txt", FileResult::missing, std::nullopt}, "文件不存在: /in/b.txt", "文件不存在"},
      {{"/in/c.txt", FileResult::undecodable, std::nullopt},
       "无法读取文件: /in/c.txt",
       "无法读取文件（不是 UTF-8、GBK、GB2312、GB18030 或 UTF-16）"},
      {{"/in/d", FileResult::failed, folder},
       "处理文件时出错: /in/d, 错误: 无法读取 /in/d: 这是一个文件夹，不是文件",
       "无法读取 /in/d: 这是一个文件夹，不是文件"},
      {{"/in/e", FileResult::failed, std::nullopt},
       "处理文件时出错: /in/e, 错误: 未知错误",
       "未知错误"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console_line(c.outcome), c.line) << c.outcome.path;
    EXPECT_EQ(failure_reason(c.outcome), c.reason) << c.outcome.path;
  }
  // Read in a chosen encoding, the console line stays; the reason names the encoding.
  FileOutcome chosen{"/in/big5.txt", FileResult::undecodable, std::nullopt};
  // Setting a chosen encoding narrows the undecodable reason to that single encoding, while the
  // console line stays the same.
  chosen.chosen_encoding = ReadEncoding::big5;
  EXPECT_EQ(console_line(chosen), "无法读取文件: /in/big5.txt");
  EXPECT_EQ(failure_reason(chosen), "无法读取文件（不是 Big5）");
}

// ConsoleLines passes each finished file's console line to its sink as the file arrives. The
// unchanged file a writes nothing, so only b's line is collected.
TEST(RunLines, ConsoleLinesObserverWritesAsFilesFinish) {
  std::vector<std::string> lines;
  ConsoleLines observer([&](const std::string& line) { lines.push_back(line); });
  observer.file_finished(0, {"a", FileResult::unchanged, std::nullopt});
  observer.file_finished(1, {"b", FileResult::missing, std::nullopt});
  EXPECT_EQ(lines, (std::vector<std::string>{"文件不存在: b"}));
  // The exception's message follows a fixed prefix, with no file named.
  EXPECT_EQ(run_failure_text(std::runtime_error("boom")), "转换过程出错: boom");
}

// Builds a converted outcome carrying the read encoding and the per-rule replacement counts, the
// fields the dry-run, replacements and totals texts read. The failure stays empty.
FileOutcome converted(std::string path, FileResult result, ReadEncoding encoding,
                      std::vector<std::size_t> replacements_by_rule) {
  FileOutcome outcome{std::move(path), result, std::nullopt};
  outcome.encoding = encoding;
  outcome.replacements_by_rule = std::move(replacements_by_rule);
  return outcome;
}

// A dry run names every file: how a converted one was read and how many replacements all
// its rules made; a file that was not converted gets the line a run gives it.
TEST(RunLines, DryRunAndReplacementLines) {
  // The failure holds the pattern offset, the library's error number and its English message, plus
  // the rule's number and text. The expected line renders these as 规则 3「?」, 位置 0 and the message
  // in Chinese.
  const Failure pattern{  // 109: PCRE2_ERROR_QUANTIFIER_INVALID
      InvalidPattern{0, 109, "quantifier does not follow a repeatable item"}, FailingRule{3, "?"}};
  struct Case {
    FileOutcome outcome;
    std::string dry_run_line, replacements_line;  // the latter for converted files only
  };
  // Replacements are summed over all rules, so {2, 0, 5} reads as 7, and all-zero counts still
  // give a line with 0.
  const Case cases[] = {
      {converted("/in/a.txt", FileResult::changed, ReadEncoding::gbk, {2, 0, 5}),
       "预览: /in/a.txt, 编码: GBK, 替换: 7", "替换: 7, 文件: /in/a.txt"},
      {converted("/in/b.txt", FileResult::unchanged, ReadEncoding::utf8_bom, {0, 0}),
       "预览: /in/b.txt, 编码: UTF-8 (BOM), 替换: 0", "替换: 0, 文件: /in/b.txt"},
      // Empty matches count, so an unchanged text can have replacements.
      {converted("/in/c.txt", FileResult::unchanged, ReadEncoding::utf16be, {3}),
       "预览: /in/c.txt, 编码: UTF-16BE, 替换: 3", "替换: 3, 文件: /in/c.txt"},
      {converted("b c.txt", FileResult::changed, ReadEncoding::gb2312, {1}),
       "预览: b c.txt, 编码: GB2312, 替换: 1", "替换: 1, 文件: b c.txt"},
      {{"/in/d.txt", FileResult::missing, std::nullopt}, "文件不存在: /in/d.txt", ""},
      {{"/in/e.txt", FileResult::undecodable, std::nullopt}, "无法读取文件: /in/e.txt", ""},
      {{"/in/f.txt", FileResult::failed, pattern},
       "处理文件时出错: /in/f.txt, 错误: 规则 3「?」的正则表达式无效（位置 0）：量词前面没有可以重复的内容",
       ""},
  };
  // The observer gets the outcomes in order with rising indices and must emit exactly one dry-run
  // line per file, failures included.
  std::vector<std::string> observed;
  DryRunLines observer([&](const std::string& line) { observed.push_back(line); });
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(dry_run_line(c.outcome), c.dry_run_line);
    // replacements_line is checked only for converted outcomes; the other cases hold an empty
    // string there.
    if (c.outcome.converted()) {
      EXPECT_EQ(replacements_line(c.outcome), c.replacements_line);
    }
    observer.file_finished(expected.size(), c.outcome);
    expected.push_back(c.dry_run_line);
  }
  EXPECT_EQ(observed, expected);
}

// A doubted file's line follows its own line (alone when it has none), with the read
// encoding's label and what the file more likely is; a file without doubt has none.
TEST(RunLines, DoubtLineFollowsTheFileLine) {
  struct Case {
    FileOutcome outcome;
    std::optional<EncodingDoubt> doubt;
    std::vector<std::string> console, dry_run;
  };
  // Takes the outcome by value and sets the doubt on that copy, so the const case table is left
  // untouched.
  auto doubted = [](FileOutcome outcome, std::optional<EncodingDoubt> doubt) {
    outcome.doubt = doubt;
    return outcome;
  };
  // In the console, a changed file's own line comes before the doubt line. An unchanged file has
  // no console line, so its doubt line stands alone. The dry run always puts the file's own line
  // first.
  const std::vector<Case> cases = {
      {converted("a.txt", FileResult::changed, ReadEncoding::gbk, {1}),
       EncodingDoubt::big5,
       {"文件已成功转换: a.txt", "编码存疑: a.txt, 已按 GBK 读取, 可能是 Big5"},
       {"预览: a.txt, 编码: GBK, 替换: 1", "编码存疑: a.txt, 已按 GBK 读取, 可能是 Big5"}},
      {converted("b.txt", FileResult::unchanged, ReadEncoding::gb2312, {0}),
       EncodingDoubt::shift_jis,
       {"编码存疑: b.txt, 已按 GB2312 读取, 可能是 Shift_JIS"},
       {"预览: b.txt, 编码: GB2312, 替换: 0",
        "编码存疑: b.txt, 已按 GB2312 读取, 可能是 Shift_JIS"}},
      {converted("c.txt", FileResult::unchanged, ReadEncoding::gbk, {0}),
       EncodingDoubt::utf16be,
       {"编码存疑: c.txt, 已按 GBK 读取, 可能是 UTF-16BE"},
       {"预览: c.txt, 编码: GBK, 替换: 0", "编码存疑: c.txt, 已按 GBK 读取, 可能是 UTF-16BE"}},
      {converted("d.txt", FileResult::changed, ReadEncoding::gbk, {2}),
       std::nullopt,
       {"文件已成功转换: d.txt"},
       {"预览: d.txt, 编码: GBK, 替换: 2"}},
  };
  for (const Case& c : cases) {
    const FileOutcome outcome = doubted(c.outcome, c.doubt);
    std::vector<std::string> console, dry_run;
    // A fresh pair of observers is made for each case, each fed index 0, so one case's lines
    // cannot reach the next case's vectors.
    ConsoleLines(([&](const std::string& line) {
      console.push_back(line);
    })).file_finished(0, outcome);
    DryRunLines(([&](const std::string& line) {
      dry_run.push_back(line);
    })).file_finished(0, outcome);
    EXPECT_EQ(console, c.console);
    EXPECT_EQ(dry_run, c.dry_run);
  }
  // Every guess in its form.
  const std::pair<EncodingDoubt, const char*> forms[] = {
      {EncodingDoubt::big5, "Big5"},
      {EncodingDoubt::shift_jis, "Shift_JIS"},
      {EncodingDoubt::euc_jp, "EUC-JP"},
      {EncodingDoubt::euc_kr, "EUC-KR"},
      {EncodingDoubt::utf16le, "UTF-16LE"},
      {EncodingDoubt::utf16be, "UTF-16BE"},
      {EncodingDoubt::not_gb18030, "不是 GB18030"}};
  // not_gb18030 is the only guess written as a phrase rather than an encoding's name.
  for (const auto& [doubt, form] : forms) EXPECT_EQ(doubt_guess_text(doubt), form);
  // doubt_line called directly gives the same text the observers append after a file's line.
  EXPECT_EQ(doubt_line(doubted(converted("e.txt", FileResult::changed, ReadEncoding::gbk, {1}),
                               EncodingDoubt::euc_kr)),
            "编码存疑: e.txt, 已按 GBK 读取, 可能是 EUC-KR");
}

TEST(RunLines, TotalsCountReplacementsConvertedAndFailedFiles) {
  RunSummary summary;
  // An empty summary still gives the full totals line, with every count at zero.
  EXPECT_EQ(run_totals_line(summary), "共替换 0 处，转换 0 个文件，失败 0 个");
  summary.files = {converted("a", FileResult::changed, ReadEncoding::utf8, {4, 1}),
                   {"b", FileResult::missing, std::nullopt},
                   converted("c", FileResult::unchanged, ReadEncoding::utf16le, {0, 0}),
                   converted("d", FileResult::changed, ReadEncoding::utf8, {0, 12}),
                   {"e", FileResult::failed, std::nullopt},
                   {"f", FileResult::undecodable, std::nullopt}};
  // Replacements are 4+1 from a and 0+12 from d, making 17. Converted counts a, c and d whether or
  // not they changed. Failed counts b, e and f, so missing and undecodable files are counted with
  // the failed one.
  EXPECT_EQ(run_totals_line(summary), "共替换 17 处，转换 3 个文件，失败 3 个");
}

}  // namespace
}  // namespace quillmere
