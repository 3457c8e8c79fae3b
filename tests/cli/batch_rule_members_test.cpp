// The batch tool honours every rule member: a table of rule files, inputs and the copies
// they give, under each run mode; --stats counts a disabled rule's replacements as none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_in_process.h"

namespace quillmere::cli {
namespace {

using quillmere::testing::read_bytes;
using quillmere::testing::write_bytes;

// Every case rewrites r.json and in.txt in the same folder and expects status 0 and the exact
// bytes of inOK.txt. Worked whole-word case: in "ba.a.a" the candidate "a.a" at index 1 follows
// the letter b and fails, the search goes on from index 2, and the next candidate at index 3
// follows '.' and ends the text, so only it becomes X, giving "ba.X".
TEST_F(BatchInTempDir, EveryRuleMemberShapesTheCopy) {
  const struct {
    std::string note;
    // Empty for a plain run; a rule's own "mode" member overrides it.
    std::vector<std::string> mode;  // the run's option, if any
    // Spliced between the brackets of the "rules" array, so several rules are separated by commas
    // inside the string.
    std::string rules;              // the "rules" array's elements
    // Simple case folding does not turn ß into ss, so in the straße case STRASSE and strasse stay
    // and only Straße and STRAßE match.
    std::string input;
    // Each line break in the copy is CR LF, the default output, so "a  \nb\t\n" comes out as
    // "a\r\nb\r\n".
    std::string copy;
  } cases[] = {
      {"a disabled rule is kept but not applied",
       {},
       R"({"find": "a", "replace": "b", "enabled": false}, {"find": "c", "replace": "d"})",
       "abc",
       "abd"},
      {"a rule's own mode over the run's plain",
       {},
       R"({"find": "\\d+", "replace": "#", "mode": "pattern"}, {"find": "\\d+", "replace": "字"})",
       "a12 \\d+",
       "a# 字"},
      {"a rule's own mode over --regex",
       {"--regex"},
       R"({"find": ".", "replace": "x", "mode": "plain"}, {"find": "b$", "replace": "B"})",
       "a.b",
       "axB"},
      {"a rule's own extended mode in a plain run",
       {},
       R"({"find": "\\t", "replace": "\\u0020", "mode": "extended"})",
       "a\tb",
       "a b"},
      {"a rule's own plain mode in an extended run",
       {"--extended"},
       R"({"find": "\\n", "replace": "N", "mode": "plain"}, {"find": "\\x41", "replace": "b"})",
       "A\\nA",
       "bNb"},
      {"case-insensitive plain: simple case folding",
       {},
       R"({"find": "straße", "replace": "X", "match_case": false})",
       "STRASSE Straße STRAßE strasse",
       "STRASSE X X strasse"},
      {"case-insensitive plain: the Kelvin sign and the final sigma fold too",
       {},
       R"({"find": "k", "replace": "1", "match_case": false}, {"find": "σ", "replace": "2", "match_case": false})",
       "kK\u212A Σσς",
       "111 222"},
      {"case-insensitive: the replace text stays literal",
       {},
       R"({"find": "A.", "replace": "\\1$0", "match_case": false})",
       "a.ab",
       "\\1$0ab"},
      {"case-insensitive extended",
       {},
       R"({"find": "\\x41", "replace": "-", "mode": "extended", "match_case": false})",
       "aAb",
       "--b"},
      {"case-insensitive pattern",
       {"--regex"},
       R"({"find": "a+", "replace": "_", "match_case": false})",
       "aAb",
       "_b"},
      {"whole words: letters, digits and the underscore are word characters",
       {},
       R"({"find": "cat", "replace": "dog", "whole_word": true})",
       "cat cats concat cat_ 1cat cat. cat",
       "dog cats concat cat_ 1cat dog. dog"},
      {"whole words: a CJK ideograph is a letter",
       {},
       R"({"find": "中", "replace": "X", "whole_word": true})",
       "中 中文 「中」",
       "X 中文 「X」"},
      {"whole words: the search goes on one character after a failed candidate's start",
       {},
       R"({"find": "a.a", "replace": "X", "whole_word": true})",
       "ba.a.a",
       "ba.X"},
      {"whole words and case-insensitive",
       {},
       R"({"find": "ab", "replace": "-", "whole_word": true, "match_case": false})",
       "AB aBc Ab",
       "- aBc -"},
      {"whole words for a pattern",
       {"--regex"},
       R"({"find": "\\d+", "replace": "N", "whole_word": true})",
       "12 a34 56",
       "N a34 N"},
      {"a delete rule deletes what it matches",
       {},
       R"({"find": "x", "replace": "", "delete": true}, {"find": "a", "replace": "b"})",
       "axbx",
       "bb"},
      {"an empty replace text without delete is skipped, as before",
       {},
       R"({"find": "x", "replace": ""}, {"find": "a", "replace": "b"})",
       "axbx",
       "bxbx"},
      {"a delete pattern",
       {},
       R"({"find": "[ \\t]+$", "replace": "", "delete": true, "mode": "pattern"})",
       "a  \nb\t\n",
       "a\r\nb\r\n"},
      {"a comment changes nothing",
       {},
       R"({"find": "a", "replace": "b", "comment": "a → b"})",
       "aa",
       "bb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    write_bytes("r.json", "{\"rules\": [" + c.rules + "]}");
    write_bytes("in.txt", c.input);
    std::vector<std::string> args = c.mode;
    // The run's mode option comes first, then the rule file and the single input.
    for (const char* arg : {"--rules", "r.json", "in.txt"}) args.push_back(arg);
    const BatchRun r = batch(args);
    EXPECT_EQ(r.status, 0) << r.err << r.out;
    // The copy is named from the input with OK before the extension, in.txt giving inOK.txt, and
    // each case's run overwrites the last one's.
    EXPECT_EQ(read_bytes("inOK.txt"), c.copy);
  }
}

// Worked count: the disabled a→b is skipped, b→c makes "abc" into "acc" (1), and the delete rule
// removes both c's (2), so 3 replacements and the copy "a"; applying the disabled rule would have
// counted 6.
TEST_F(BatchInTempDir, StatsCountNothingForADisabledRule) {
  write_bytes("r.json",
              R"({"rules": [{"find": "a", "replace": "b", "enabled": false},)"
              R"( {"find": "b", "replace": "c"}, {"find": "c", "replace": "", "delete": true}]})");
  write_bytes("in.txt", "abc");
  const BatchRun r = batch({"--stats", "--rules", "r.json", "in.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  // "b" becomes "c", then both "c"s go.
  EXPECT_EQ(read_bytes("inOK.txt"), "a");
  // A per-file count line follows the success line, and a totals line of replacements, converted
  // files and failures closes the output.
  EXPECT_EQ(
      r.out,
      "文件已成功转换: in.txt\n替换: 3, 文件: in.txt\n共替换 3 处，转换 1 个文件，失败 0 个\n");
}

// A conversion rule in --rules: applied at its place, counted by its changed lines in
// --stats, in a dry run and in the totals; an unknown name refuses the rule file.
TEST_F(BatchInTempDir, AConversionRuleConvertsAtItsPlaceAndCountsItsChangedLines) {
  // The conversion rule needs OpenCC, so the test is skipped when the build lacks it.
  if (!QUILLMERE_HAS_OPENCC) GTEST_SKIP() << "a Windows build without OpenCC";
  // Worked count: X→頭髮 is 1; t2s turns 頭髮 into 头发 and 無關 into 无关, counted as 2 changed lines; the
  // disabled s2t does nothing; 头→首 is 1; so 4 in all and the copy 首发, 无关, abc.
  write_bytes("r.json",
              R"({"rules": [{"find": "X", "replace": "頭髮"}, {"convert": "t2s"},)"
              R"( {"convert": "s2t", "enabled": false}, {"find": "头", "replace": "首"}]})");
  write_bytes("in.txt", "X\n無關\nabc\n");
  BatchRun r = batch({"--stats", "--rules", "r.json", "in.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_bytes("inOK.txt"), "首发\r\n无关\r\nabc\r\n");
  EXPECT_EQ(
      r.out,
      "文件已成功转换: in.txt\n替换: 4, 文件: in.txt\n共替换 4 处，转换 1 个文件，失败 0 个\n");
  // A dry run prints a preview line with the encoding read and the same 4, then the totals.
  r = batch({"--dry-run", "--stats", "--rules", "r.json", "in.txt"});
  EXPECT_EQ(r.out, "预览: in.txt, 编码: UTF-8, 替换: 4\n共替换 4 处，转换 1 个文件，失败 0 个\n");

  // One unknown convert name, in rule 2, refuses the whole rule file: status 2 and nothing on
  // standard output.
  write_bytes("bad.json", R"({"rules": [{"convert": "t2s"}, {"convert": "zh-hans"}]})");
  r = batch({"--rules", "bad.json", "in.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(
      r.err,
      "quillmere-batch: 无法使用规则文件 bad.json: 第 2 条规则的 \"convert\" "
      "应为已知的简繁转换配置之一：s2t、t2s、s2tw、tw2s、s2twp、tw2sp、s2hk、hk2s、t2tw、t2hk\n");
  EXPECT_EQ(r.out, "");
}

// Every rule that cannot be used, one line each on standard error before any file's line;
// each file then fails with the first one's description (status 1).
TEST_F(BatchInTempDir, EveryUnusableRuleIsSaidBeforeAnyFile) {
  // Rule 1 is usable; rule 2's "中(" is a bad regex under --regex, rule 3 is just as bad but
  // disabled and so not reported, rule 4's \q is no extended escape, and rule 5's replace holds a
  // bad counter placeholder.
  write_bytes("r.json",
              R"({"rules": [{"find": "a", "replace": "b"}, {"find": "中(", "replace": "x"},)"
              R"( {"find": "(", "replace": "x", "enabled": false},)"
              R"( {"find": "\\q", "replace": "y", "mode": "extended"},)"
              R"( {"find": "c", "replace": "{counter:a}"}]})");
  write_bytes("a.txt", "a\n");
  write_bytes("b.txt", "b\n");
  const BatchRun r = batch({"--regex", "--rules", "r.json", "a.txt", "b.txt"});
  // Unusable rules give status 1, not the 2 of an unusable rule file: the files are still taken up
  // and each fails.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.err,
      "quillmere-batch: 无法使用的规则: 规则 2「中(」的正则表达式无效（位置 2）：缺少右括号 )\n"
      "quillmere-batch: 无法使用的规则: 规则 4「\\q」的扩展式转义无效：\\q\n"
      "quillmere-batch: 无法使用的规则: 规则 5「c」的替换模板中有无效的编号占位符 {counter:a}\n");
  // Each file's error line repeats the description of rule 2, the first unusable rule.
  const std::string reason = "规则 2「中(」的正则表达式无效（位置 2）：缺少右括号 )\n";
  EXPECT_EQ(r.out,
            "处理文件时出错: a.txt, 错误: " + reason + "处理文件时出错: b.txt, 错误: " + reason);
}

}  // namespace
}  // namespace quillmere::cli
