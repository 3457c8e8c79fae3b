// The rules that can apply to a text: those whose find text occurs, and those an earlier
// rule that can apply could bring about; never one that would replace anything.
#include "engine/plain_rule_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/plain_replace.h"

namespace quillmere {
namespace {

// Rules whose find texts occur nowhere in the cases' texts: with them a rule set is longer
// than the rules looked for one by one, and the shared look is taken.
RuleSet with_absent_rules(RuleSet rules, size_t absent) {
  for (size_t i = 0; i < absent; ++i) rules.push_back({"缺席词条" + std::to_string(i), "x"});
  return rules;
}

TEST(PlainRuleFilter, KeepsTheRulesThatOccurOrThatEarlierRulesCouldBringAbout) {
  struct Case {
    const char* what;
    std::string text;
    RuleSet rules;
    std::vector<bool> can;  // for the rules given, before any absent ones
  };
  const Case cases[] = {
      {"occurs or not",
       "城市的河流",
       {{"河流", "江河"}, {"山脉", "山岭"}, {"城", "市"}},
       {true, false, true}},
      {"the replace text holds the find text", "甲", {{"甲", "xyz"}, {"y", "Y"}}, {true, true}},
      {"the find text holds the replace text", "cad", {{"a", "b"}, {"cbd", "!"}}, {true, true}},
      {"the replace text ends as the find text starts",
       "az",
       {{"a", "xy"}, {"yz", "!"}},
       {true, true}},
      {"the replace text starts as the find text ends",
       "za",
       {{"a", "yx"}, {"zy", "!"}},
       {true, true}},
      {"an empty replace text joins its neighbours",
       "abc",
       {{"b", ""}, {"ac", "!"}, {"q", "!"}},
       {true, true, true}},
      {"no overlap, nothing brought about",
       "az",
       {{"a", "pq"}, {"zq", "!"}, {"rs", "!"}},
       {true, false, false}},
      {"only a rule that applies brings others about",
       "z",
       {{"a", "yx"}, {"zy", "!"}},
       {false, false}},
      {"brought about through another",
       "a",
       {{"a", "b"}, {"b", "cc"}, {"ccc", "!"}, {"dd", "!"}},
       {true, true, true, false}},
      {"find texts that start inside a character",
       "甲乙",
       {{"\x94\xB2", "!"}, {"\x94\xB2乙", "!"}},
       {true, true}},
      {"a find text at the very end", "abcdef", {{"cdef", "!"}, {"defg", "!"}}, {true, false}},
      {"short and long find texts",
       "hello world",
       {{"o w", "_"}, {"wor", "!"}, {"hello", "H"}, {"xyz", "!"}},
       {true, true, true, false}},
      {"an empty find text never applies", "abc", {{"", "x"}, {"b", "c"}}, {false, true}},
      {"an overlap whose rest the text cannot hold",
       "hello world",
       {{"world", "World"}, {"data base", "database"}, {"lo W", "!"}},
       {true, false, true}},
      {"a find text put together from two inserted texts and the text",
       "xqy",
       {{"x", "ab"}, {"y", "de"}, {"bqd", "!"}, {"bzd", "!"}},
       {true, true, true, false}},
  };
  for (const Case& c : cases) {
    for (size_t absent : {size_t{0}, size_t{20}}) {
      const std::vector<bool> can =
          PlainRuleFilter(with_absent_rules(c.rules, absent)).rules_that_can_apply(c.text);
      ASSERT_EQ(can.size(), c.rules.size() + absent) << c.what;
      std::vector<bool> expected = c.can;
      // An absent rule applies only after an empty replace text that applies.
      const bool joined = c.what == std::string("an empty replace text joins its neighbours");
      expected.resize(c.rules.size() + absent, joined);
      EXPECT_EQ(can, expected) << c.what << ", " << absent << " absent rules";
    }
  }
}

// The later rules a replace text could make, found through the index of find texts, are
// those the pairwise definition names: every rule against every later one.
TEST(PlainRuleFilter, FindsTheRulesAReplaceTextCouldMakeAsThePairwiseDefinitionDoes) {
  struct Case {
    const char* what;
    RuleSet rules;
  };
  const Case cases[] = {
      {"a find text made from the end of one replace text and the start of another",
       {{"x", "abc"}, {"y", "def"}, {"cd", "!"}, {"bcde", "!"}, {"cdx", "!"}}},
      {"a replace text holding a find text, at its start, middle and end",
       {{"q", "甲乙丙丁"}, {"甲", "!"}, {"乙丙", "!"}, {"丁", "!"}, {"戊", "!"}}},
      {"a find text holding a replace text, at its start, middle and end",
       {{"q", "bc"}, {"bcd", "!"}, {"abcd", "!"}, {"abc", "!"}, {"bd", "!"}}},
      {"ends that meet at one byte, at many, and not quite",
       {{"q", "hello"}, {"ox", "!"}, {"llox", "!"}, {"xhe", "!"}, {"xhello", "!"}, {"lx", "!"}}},
      {"bytes inside a character",
       {{"q", "甲乙"}, {"\xB2", "!"}, {"\x99\xE4", "!"}, {"\xE4\xB9", "!"}}},
      {"find texts that share their start, and duplicates",
       {{"q", "数据1"}, {"数据12", "!"}, {"数据12", "!"}, {"数据2", "!"}, {"1号", "!"}}},
      {"earlier rules are never named, nor empty texts",
       {{"ab", "x"}, {"q", "ab"}, {"", "a"}, {"b", ""}, {"ab", "!"}}},
      {"a zero byte and the highest byte values",
       {{"q", std::string("a\0b", 3)}, {std::string("\0", 1), "!"}, {std::string("b\0", 2), "!"},
        {"\xF4\x8F", "!"}, {"a", "\xF4\x8F\xBF\xBF"}, {"\xBF\xBFz", "!"}}},
  };
  for (const Case& c : cases) {
    const PlainRuleFilter filter(c.rules);
    for (std::uint32_t j = 0; j < c.rules.size(); ++j) {
      std::vector<std::uint32_t> pairwise;
      for (std::uint32_t k = j + 1; k < c.rules.size(); ++k) {
        if (!c.rules[j].find.empty() && !c.rules[j].replace.empty() && !c.rules[k].find.empty() &&
            could_make(c.rules[j].replace, c.rules[k].find))
          pairwise.push_back(k);
      }
      EXPECT_EQ(filter.later_rules_made_by(j), pairwise) << c.what << ", rule " << j;
    }
  }
  // And over random rule sets of a few letters, where overlaps of every kind are common.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    RuleSet rules;
    for (size_t n = 2 + rng() % 20; n > 0; --n) {
      Rule rule;
      for (size_t m = rng() % 5; m > 0; --m) rule.find += "ab甲"[rng() % 3];
      for (size_t m = rng() % 6; m > 0; --m) rule.replace += "ab甲"[rng() % 3];
      rules.push_back(rule);
    }
    const PlainRuleFilter filter(rules);
    for (std::uint32_t j = 0; j < rules.size(); ++j) {
      std::vector<std::uint32_t> pairwise;
      for (std::uint32_t k = j + 1; k < rules.size(); ++k) {
        if (!rules[j].find.empty() && !rules[j].replace.empty() && !rules[k].find.empty() &&
            could_make(rules[j].replace, rules[k].find))
          pairwise.push_back(k);
      }
      ASSERT_EQ(filter.later_rules_made_by(j), pairwise) << "round " << round << ", rule " << j;
    }
  }
}

std::pair<std::string, std::vector<size_t>> run_chain(const RuleSet& rules,
                                                     const std::string& text) {
  std::string out;
  StringSink sink(out);
  PlainRuleChain chain(rules, sink);
  chain.write(text);
  chain.finish();
  return {out, chain.replacements()};
}

// Random rule sets over a few letters, where replace texts keep making find texts: the
// rules the filter keeps give what all of them give, with the same counts, and every rule
// left out replaced nothing.
TEST(PlainRuleFilter, LeavesOutOnlyRulesThatReplaceNothing) {
  std::mt19937 rng(15);
  const auto word = [&](size_t most) {
    std::string w;
    for (size_t n = rng() % (most + 1); n > 0; --n) w += "abc甲"[rng() % 3];
    if (rng() % 8 == 0) w += "甲";
    return w;
  };
  for (int round = 0; round < 4000; ++round) {
    RuleSet rules;
    for (size_t n = 1 + rng() % 12; n > 0; --n) {
      std::string find = word(3);
      if (find.empty()) find = "a";
      rules.push_back({find, word(3)});
    }
    const std::string text = word(14);
    const std::vector<bool> can = PlainRuleFilter(rules).rules_that_can_apply(text);
    RuleSet kept;
    for (size_t i = 0; i < rules.size(); ++i)
      if (can[i]) kept.push_back(rules[i]);
    const auto [all_out, all_counts] = run_chain(rules, text);
    const auto [kept_out, kept_counts] = run_chain(kept, text);
    SCOPED_TRACE(::testing::PrintToString(text));
    ASSERT_EQ(kept_out, all_out);
    for (size_t i = 0, k = 0; i < rules.size(); ++i) {
      ASSERT_EQ(all_counts[i], can[i] ? kept_counts[k++] : 0)
          << "rule " << i << ": " << rules[i].find << " -> " << rules[i].replace;
    }
  }
}

// A hundred find texts behind each of two letters, all of them made by the rules before
// them: "Z" -> "Pa" makes "aQ001" ... "aQ100" of "ZQ001" ..., and each of those, replaced
// by a text ending in "b", makes its "bS001" ... . Each applied rule names a long range of
// the index, most of it marked already by the rule before; every rule is kept.
TEST(PlainRuleFilter, KeepsEveryRuleOfLongRangesThatEarlierRulesMake) {
  RuleSet rules = {{"Z", "Pa"}};
  std::string text;
  const auto number = [](int i) {
    std::string digits = std::to_string(i);
    return std::string(3 - digits.size(), '0') + digits;
  };
  for (int i = 1; i <= 100; ++i) {
    rules.push_back({"aQ" + number(i), "<" + std::to_string(i) + ">b"});
    text += "ZQ" + number(i) + "S" + number(i) + " ";
  }
  for (int i = 1; i <= 100; ++i) rules.push_back({"bS" + number(i), "!"});
  const std::vector<bool> can = PlainRuleFilter(rules).rules_that_can_apply(text);
  EXPECT_EQ(can, std::vector<bool>(rules.size(), true));
  const auto [out, counts] = run_chain(rules, text);
  std::vector<size_t> once(rules.size(), 1);  // each of them replaces, "Z" everywhere
  once[0] = 100;
  EXPECT_EQ(counts, once);
  EXPECT_EQ(out.substr(0, 14), "P<1>! P<2>! P<");
}

// Many find texts behind the same first bytes, most of them absent, in a long text.
TEST(PlainRuleFilter, FindTextsThatShareTheirFirstBytes) {
  RuleSet rules;
  for (int i = 0; i < 300; ++i) rules.push_back({"数据" + std::to_string(i) + "号", "资料"});
  std::string text(1 << 16, 'x');
  text += "数据7号 数据123号";
  const std::vector<bool> can = PlainRuleFilter(rules).rules_that_can_apply(text);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(can[i], i == 7 || i == 123) << i;
}

// A glossary's index of find texts is sorted on several threads and put together: over
// enough rules for that, what a replace text could make is still what the pairwise
// definition says, and the rules found in a text are still those that occur.
TEST(PlainRuleFilter, AnIndexSortedOnSeveralThreadsIsTheWholeOrder) {
  std::mt19937 rng(11);
  RuleSet rules;
  for (int i = 0; i < 40000; ++i) {
    Rule rule;
    for (size_t m = 3 + rng() % 6; m > 0; --m) rule.find += "ab甲"[rng() % 3];
    for (size_t m = 1 + rng() % 4; m > 0; --m) rule.replace += "ab甲"[rng() % 3];
    rules.push_back(rule);
  }
  const PlainRuleFilter filter(rules);
  for (std::uint32_t j = 0; j < rules.size(); j += 997) {
    std::vector<std::uint32_t> pairwise;
    for (std::uint32_t k = j + 1; k < rules.size(); ++k) {
      if (could_make(rules[j].replace, rules[k].find)) pairwise.push_back(k);
    }
    ASSERT_EQ(filter.later_rules_made_by(j), pairwise) << "rule " << j;
  }
  RuleSet absent = with_absent_rules({}, 40000);
  absent.insert(absent.begin() + 20000, Rule{"数据7号", "资料"});
  const std::vector<bool> can =
      PlainRuleFilter(absent).rules_that_can_apply(std::string(4096, 'x') + "数据7号");
  for (size_t i = 0; i < absent.size(); ++i) ASSERT_EQ(can[i], i == 20000) << i;
}

}  // namespace
}  // namespace quillmere
