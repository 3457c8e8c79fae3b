// Pattern rules: scanning, templates, numbering, Unicode classes and runaway patterns.
#include "engine/pattern_replace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "engine/start_filter.h"

namespace quillmere {
namespace {

struct Case {
  std::string find, replace, text, out;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(replace_pattern(c.text, {c.find, c.replace}), c.out)
        << "pattern " << c.find << " template " << c.replace << " on "
        << testing::PrintToString(c.text);
  }
}

TEST(PatternScanning, EmptyMatchesAnchorsAndFlags) {
  expect_cases({
      {"x*", "-", "abxd", "-a-b--d-"},
      {"^", "> ", "a\nb\n", "> a\n> b\n> "},  // also after a final LF
      {"^", "> ", "a\nb", "> a\n> b"},
      {"$", ";", "a\nb\n", "a;\nb;\n;"},
      {"$", ";", "", ";"},
      {"a.c", "X", "a\nc", "X"},         // dot-all
      {"^b", "X", "a\nb", "a\nX"},       // multi-line
      {"\\r\\n", "X", "a\nb", "a\nb"},   // the working text holds no CR
      {"(?<=a)b", "X", "abab", "aXaX"},  // look-behind sees the text before
      {"b(?=c)", "X", "abcb", "aXcb"},
      {"A", "x", "aA", "ax"},      // case-sensitive
      {"(?i)a", "x", "aA", "xx"},  // inline flags
      {"nothing", "x", "text", "text"},
      {"a|", "-", "ab", "--b-"},
  });
}

TEST(PatternScanning, UnicodeClasses) {
  expect_cases({
      {"\\w+", "W", "中文 café_1", "W W"},
      {"\\d+", "D", "１２３ and ٣٤ and 56", "D and D and D"},
      {"\\s", "_", "a\u3000b\u00a0c\td", "a_b_c_d"},
      {"\\b", "|", "中文 ab", "|中文| |ab|"},
      {"[一-龥]+", "X", "甲乙ab丁", "XabX"},
      {"😀+", "E", "a😀😀b", "aEb"},
  });
}

TEST(SubstitutionTemplate, GroupsAndEscapes) {
  expect_cases({
      {"\\w+", "\\g<0>\\g<0>", "ab cd", "abab cdcd"},
      {"(a)|b", "[\\1]", "ab", "[a][]"},  // a group that took no part: nothing
      {"(\\d+)-(\\d+)", "\\2-\\1", "1-22", "22-1"},
      {"(?P<year>\\d{4})", "<\\g<year>>", "in 2026", "in <2026>"},
      {"(?P<c>.)(?P=c)", "\\g<1>", "aabcc", "abc"},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "\\11\\10\\1", "abcdefghijk", "kja"},
      {"(a)", "\\g<1>0", "a", "a0"},
      {"x", "\\n\\t\\\\\\r", "x", "\n\t\\\r"},
      {"x", "\\f\\v\\a\\b", "x", "\f\v\a\b"},
      {"x", "\\-\\0\\中\\{", "x", "\\-\\0\\中\\{"},  // other characters stay with their backslash
  });
}

TEST(SubstitutionTemplate, ErrorsFailTheRule) {
  const Case bad[] = {
      {"x", "\\d", "", ""},                           // backslash before another ASCII letter
      {"x", "\\q", "", ""},    {"x", "a\\", "", ""},  // lone trailing backslash
      {"(x)", "\\2", "", ""},                         // group the pattern does not have
      {"x", "\\g<1>", "", ""}, {"(?P<a>x)", "\\g<b>", "", ""},
      {"x", "\\g<", "", ""},   {"x", "\\g1", "", ""},
      {"x", "\\g<>", "", ""},  {"(", "y", "", ""},         // invalid pattern
      {"a{2,1}", "y", "", ""}, {"(?<=a+)b", "y", "", ""},  // look-behind of variable width
      {"\\C", "y", "", ""},    {"甲(\\C)", "\\1", "", ""},   // one byte of a character
  };
  for (const Case& c : bad) {
    EXPECT_THROW(PatternRule({c.find, c.replace}), FailureError) << c.find << " " << c.replace;
  }
  // Template errors are found even when nothing would match.
  EXPECT_THROW(replace_pattern("no match here", {"zzz", "\\q"}), FailureError);
}

// \K moves a match's start forward, within what the search already passed. Inside a
// look-around it could report a match that ends before it starts, or starts before the
// end of the previous one: such patterns are refused when they are compiled.
TEST(PatternScanning, KeepOutMovesTheStartAndIsRefusedInLookArounds) {
  EXPECT_EQ(replace_pattern("aab ab", {"a\\Kb", "X"}), "aaX aX");
  EXPECT_EQ(replace_pattern("aab ab", {"(?:a\\K)+", "X"}), "aaXb aXb");
  for (const char* pattern : {"(?=ab\\K)", "a(?=b\\K)", "(?<=\\Ka)b"}) {
    try {
      PatternRule compiled({pattern, "X"});
      ADD_FAILURE() << pattern << " compiled";
    } catch (const FailureError& e) {
      EXPECT_TRUE(e.failure().is<InvalidPattern>()) << pattern;
    }
  }
}

TEST(Numbering, CountsMatchesInBothForms) {
  std::string chapters, renumbered;
  for (int i = 1; i <= 101; ++i) {
    chapters += "第" + std::to_string(i) + "章 标题\n正文\n";
  }
  const std::string out = replace_pattern(chapters, {"^第.+?章", "第{countzhcn}章"});
  EXPECT_NE(out.find("第一章 标题\n正文\n第二章"), std::string::npos);
  EXPECT_NE(out.find("第十章 标题\n正文\n第十一章"), std::string::npos);
  EXPECT_NE(out.find("第九十九章 标题\n正文\n第一百章 标题\n正文\n第一百零一章"),
            std::string::npos);
  expect_cases({
      {"x", "({counter}) {countzhcn}", "x x x", "(1) 一 (2) 二 (3) 三"},
      {"(x)", "\\1{counter}", "xx", "\\11\\12"},  // no group references here
      {"x", "{counter}{counter}", "xx", "1122"},
      {"x", "{countzhcn", "x", "{countzhcn"},  // not a placeholder: a template
      {"x*", "{counter}", "ab", "1a2b3"},
  });
  EXPECT_EQ(replace_with_counter("{counter}-{countzhcn}", 21), "21-二十一");
}

// Each placeholder counts on its own, from its start by its step, once per match.
TEST(Numbering, PlaceholdersWithAStartAStepAndAWidth) {
  expect_cases({
      {"x", "{counter:5}", "x x x", "5 6 7"},
      {"x", "{counter:0}", "x x", "0 1"},
      {"x", "{counter:-0}", "x x", "0 1"},
      {"x", "{counter:10,-3}", "x x x x x", "10 7 4 1 -2"},
      {"x", "{counter:7,0}", "x x", "7 7"},
      {"x", "{counter:1,10,3}", "x x x", "001 011 021"},
      {"x", "{counter:-5,3,3}", "x x x", "-005 -002 001"},  // the sign before the padding
      {"x", "{counter:1234,1,2}", "x", "1234"},             // a width is the least
      {"x", "{counter:007,1,01}", "x x", "7 8"},
      {"x", "{counter:5,1,20}", "x", "00000000000000000005"},
      {"x", "{counter:-9223372036854775808,1,20}", "x", "-09223372036854775808"},
      {"x", "{counter:9223372036854775806}", "x x", "9223372036854775806 9223372036854775807"},
      {"x", "{countzhcn:98}", "x x x x", "九十八 九十九 一百 一百零一"},
      {"x", "{countzhcn:1,-1}", "x x x", "一 零 负一"},
      {"x", "{countzhcn:99999999}", "x x", "九千九百九十九万九千九百九十九 100000000"},
      {"x", "{countzhcn:10,100000}", "x x", "十 十万零一十"},
      {"x", "{counter}.{counter:10,10}.{countzhcn:3}.{counter}", "x x", "1.10.三.1 2.20.四.2"},
      {"x", "{counter:2}{counter:2}", "x x", "22 33"},
      {"(x)", "\\1{counter:2}", "xx", "\\12\\13"},  // a numbering template: no groups
      {"x", "{counter:2}}{", "x", "2}{"},
      // An unclosed placeholder is literal text, and then the template is a substitution one.
      {"(x)", "\\1{counter:5", "x", "x{counter:5"},
      {"(x)", "\\1{countzhcn:", "x", "x{countzhcn:"},
      {"x", "{Counter:1}{counter :1}", "x", "{Counter:1}{counter :1}"},
      {"x", "{counter:3}{counter:", "x x", "3{counter: 4{counter:"},
  });
}

TEST(Numbering, MalformedPlaceholdersFailTheRuleAndAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"{counter:}", "{counter:}"},
      {"{counter:a}", "{counter:a}"},
      {"{countzhcn:}", "{countzhcn:}"},
      {"{counter:1,1,0}", "{counter:1,1,0}"},
      {"{counter:1,1,21}", "{counter:1,1,21}"},
      {"{counter:1,1,-3}", "{counter:1,1,-3}"},
      {"{counter:1,1,+3}", "{counter:1,1,+3}"},
      {"{counter:+1}", "{counter:+1}"},
      {"{counter: 1}", "{counter: 1}"},
      {"{counter:1 }", "{counter:1 }"},
      {"{counter:-}", "{counter:-}"},
      {"{counter:1,}", "{counter:1,}"},
      {"{counter:,1}", "{counter:,1}"},
      {"{counter:1.5}", "{counter:1.5}"},
      {"{counter:１}", "{counter:１}"},  // full-width digits are not ASCII
      {"{counter:1,2,3,4}", "{counter:1,2,3,4}"},
      {"{countzhcn:1,1,3}", "{countzhcn:1,1,3}"},  // Chinese numerals have no width
      {"{counter:9223372036854775808}", "{counter:9223372036854775808}"},
      {"{counter:-9223372036854775809}", "{counter:-9223372036854775809}"},
      {"{counter:1,99999999999999999999}", "{counter:1,99999999999999999999}"},
      {"第{counter}章{counter:x}{counter:y}", "{counter:x}"},  // the first bad one
      {"{counter:{counter}", "{counter:{counter}"},            // the arguments run to the first }
  };
  for (const auto& [replace, named] : cases) {
    try {
      PatternRule compiled({"zzz", replace});  // fails even when nothing would match
      ADD_FAILURE() << replace << " compiled";
    } catch (const FailureError& e) {
      ASSERT_TRUE(e.failure().is<TemplateBadPlaceholder>()) << replace;
      EXPECT_EQ(e.failure().get<TemplateBadPlaceholder>()->placeholder, named) << replace;
    }
  }
}

// A counter never leaves the 64 bits: the match that would take it past them fails the
// rule, naming the placeholder; every value up to there is shown.
TEST(Numbering, ACounterThatStepsPastSixtyFourBitsFailsTheRule) {
  const struct {
    std::string replace;
    size_t last_good;  // how many matches still have a value
    std::string named;
  } cases[] = {
      {"{counter:9223372036854775807}", 1, "{counter:9223372036854775807}"},
      {"{counter:-9223372036854775807,-1}", 2, "{counter:-9223372036854775807,-1}"},
      {"{countzhcn:-9223372036854775808,-1}", 1, "{countzhcn:-9223372036854775808,-1}"},
      {"{counter:0,9223372036854775807}", 2, "{counter:0,9223372036854775807}"},
      // -2^63, -2^62, 0, 2^62: the fourth step is past 2^63 though the value is not
      {"{counter:-9223372036854775808,4611686018427387904}", 4,
       "{counter:-9223372036854775808,4611686018427387904}"},
      {"{counter:9223372036854775807,-9223372036854775808}", 2,
       "{counter:9223372036854775807,-9223372036854775808}"},
      {"<{counter}>{counter:9223372036854775806,1,20}", 2, "{counter:9223372036854775806,1,20}"},
  };
  for (const auto& c : cases) {
    PatternRule rule({"x", c.replace});
    EXPECT_TRUE(rule.apply(std::string(c.last_good, 'x'))) << c.replace;
    try {
      rule.apply(std::string(c.last_good + 1, 'x'));
      ADD_FAILURE() << c.replace << " went past 64 bits";
    } catch (const FailureError& e) {
      ASSERT_TRUE(e.failure().is<CounterOutOfRange>()) << c.replace;
      EXPECT_EQ(e.failure().get<CounterOutOfRange>()->placeholder, c.named);
    }
  }
  EXPECT_EQ(replace_pattern("xxxx", {"x", "{counter:-9223372036854775808,4611686018427387904},"}),
            "-9223372036854775808,-4611686018427387904,0,4611686018427387904,");
  // A counter that stays put never leaves its range.
  EXPECT_EQ(replace_pattern("xxx", {"x", "{counter:9223372036854775807,0}"}),
            "922337203685477580792233720368547758079223372036854775807");
}

TEST(RunawayPatterns, FailInsteadOfHanging) {
  const std::string text = std::string(40, 'a') + "b\n" + std::string(5000, 'a');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(replace_pattern(text, {"(a+)+$", "x"}), FailureError);
  EXPECT_THROW(replace_pattern(text, {"(a|aa)+$", "x"}), FailureError);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
  EXPECT_LT(seconds.count(), 10.0);
}

TEST(RunawayPatterns, TextThatWouldGrowPastTheLimitFailsTheRule) {
  PatternTuning tuning;
  tuning.max_text = 1000;
  PatternRule grow({"a", std::string(100, 'b')}, tuning);
  EXPECT_TRUE(grow.apply(std::string(9, 'a')));
  try {
    grow.apply(std::string(20, 'a'));
    ADD_FAILURE() << "no failure";
  } catch (const FailureError& e) {
    ASSERT_TRUE(e.failure().is<TextTooLong>());
    EXPECT_EQ(e.failure().get<TextTooLong>()->limit, 1000u);
  }
}

TEST(RunawayPatterns, LongLegitimateMatchesStillWork) {
  const std::string text = "<" + std::string(2'000'000, 'x') + ">\n";
  EXPECT_EQ(replace_pattern(text, {"<.+?>", "[]"}), "[]\n");
  EXPECT_EQ(replace_pattern(text, {"<(x|y)*>", "[]"}), "[]\n");
}

// The start filter only changes where the search looks, never what it finds: compare
// every pattern with and without it on random texts.
TEST(StartFilter, FindsExactlyWhatTheFullSearchFinds) {
  const char* const patterns[] = {
      "\\d+",
      "(\\d+)",
      "\\w+",
      "\\s+",
      "\\d*",
      "(?=\\d)\\w",
      "[^\\W\\d]+",
      "\\p{Han}+",
      "\\d章",
      "(\\d)|x",
      "\\d|$",
      "(?!\\d)\\w\\w",
      "$",
      "\\d+(?=\\n)",
      "(?i)\\d[A-Z]",
      "[\\x{FF10}-\\x{FF19}]+",
      "\\d\\K\\w",
      "(?m)^\\d",
      "\\D\\d",
      "\\d{2,}",
      "(?:\\d|\\s)+?",
      "\\d(*SKIP)x|\\w",
      "\\b\\d",
  };
  const std::string alphabet[] = {"1",      "２", "a", "A", "甲", "\n", " ",
                                  "\u3000", "章", "x", "😀", "٣",  "_"};
  std::mt19937 rng(11);
  PatternTuning always;
  always.start_filter_min_text = 0;
  PatternTuning never;
  never.start_filter = false;
  for (const char* pattern : patterns) {
    PatternRule filtered({pattern, "<{counter}>"}, always);
    PatternRule full({pattern, "<{counter}>"}, never);
    for (int round = 0; round < 200; ++round) {
      std::string text;
      const size_t pieces = rng() % 40;
      for (size_t i = 0; i < pieces; ++i) text += alphabet[rng() % std::size(alphabet)];
      ASSERT_EQ(filtered.apply(text), full.apply(text))
          << "pattern " << pattern << " on " << testing::PrintToString(text);
    }
  }
}

TEST(StartFilter, KnowsWhichCharactersAMatchCanStartWith) {
  auto build = [](const char* pattern) {
    int error;
    PCRE2_SIZE offset;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_ANCHORED,
                                     &error, &offset, nullptr);
    auto filter = StartFilter::build(pattern, code, nullptr);
    pcre2_code_free(code);
    return filter;
  };
  const auto digits = build("\\d+章");  // a later required character does not matter
  ASSERT_TRUE(digits);
  EXPECT_TRUE(digits->may_start_with(U'7'));
  EXPECT_TRUE(digits->may_start_with(U'\uFF17'));  // full-width 7
  EXPECT_TRUE(digits->may_start_with(U'\u0663'));  // Arabic-Indic 3
  EXPECT_FALSE(digits->may_start_with(U'章'));
  EXPECT_FALSE(digits->may_start_with(U'a'));
  EXPECT_EQ(digits->next_candidate("甲乙丙，章 x7", 0), std::string("甲乙丙，章 x").size());
  EXPECT_FALSE(build("\\w+"));       // too many places to stop: no gain
  EXPECT_FALSE(build("(?<=a)\\d"));  // looks behind its start
  EXPECT_FALSE(build("\\b\\d"));
  EXPECT_FALSE(build("\\G\\d"));
}

}  // namespace
}  // namespace quillmere
