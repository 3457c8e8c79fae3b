// The rules that can apply to a text: those whose find text occurs, and those an earlier
// rule that can apply could bring about; never one that would replace anything.
#include "engine/plain_rule_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Many find texts behind the same first bytes, most of them absent, in a long text.
TEST(PlainRuleFilter, FindTextsThatShareTheirFirstBytes) {
  RuleSet rules;
  for (int i = 0; i < 300; ++i) rules.push_back({"数据" + std::to_string(i) + "号", "资料"});
  std::string text(1 << 16, 'x');
  text += "数据7号 数据123号";
  const std::vector<bool> can = PlainRuleFilter(rules).rules_that_can_apply(text);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(can[i], i == 7 || i == 123) << i;
}

}  // namespace
}  // namespace quillmere
