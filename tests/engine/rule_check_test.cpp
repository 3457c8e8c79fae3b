// The rules of a run checked once before any file: every unusable rule, in order, with its
// number, find text, reason and place; skipped rules and each rule's own mode respected.
#include "engine/rule_check.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(UnusableRules, EveryRuleThatCannotBeUsedWithItsNumberFindTextReasonAndPlace) {
  const RuleSet rules = {
      {"a", "b"},
      {"中文(", "x"},  // 2: pattern, position 3
      {.find = "\\q",
       .replace = "x",
       .mode = SearchMode::extended},                            // 3: bad escape in its own mode
      {.find = "(", .replace = "x", .enabled = false},           // skipped: disabled
      {"(", ""},                                                 // skipped: nothing to replace
      {"(?<n>a)", "\\g<m>"},                                     // 6: no such group
      {"x", "{counter:a}"},                                      // 7: bad placeholder
      {.find = "(", .replace = "x", .mode = SearchMode::plain},  // a literal text in its own mode
      {.find = "(",
       .replace = "x",
       .mode = SearchMode::plain,
       .match_case = false},  // escaped: compiles
      {.find = "\\x4", .replace = "y", .mode = SearchMode::extended, .whole_word = true},  // 10
  };
  const std::vector<Failure> unusable = unusable_rules(rules, SearchMode::pattern);
  ASSERT_EQ(unusable.size(), 5u);
  const struct {
    std::size_t rule;
    std::string find;
    std::size_t cause;  // the index of its kind in FailureCause
  } expected[] = {
      {2, "中文(", FailureCause(InvalidPattern{}).index()},
      {3, "\\q", FailureCause(InvalidExtendedEscape{}).index()},
      {6, "(?<n>a)", FailureCause(TemplateMissingGroupName{}).index()},
      {7, "x", FailureCause(TemplateBadPlaceholder{}).index()},
      {10, "\\x4", FailureCause(InvalidExtendedEscape{}).index()},
  };
  for (std::size_t k = 0; k < unusable.size(); ++k) {
    EXPECT_EQ(unusable[k].rule, (FailingRule{expected[k].rule, expected[k].find})) << k;
    EXPECT_EQ(unusable[k].cause.index(), expected[k].cause) << k;
  }
  ASSERT_TRUE(unusable[0].is<InvalidPattern>());
  EXPECT_EQ(unusable[0].get<InvalidPattern>()->position, 3u);  // characters, not bytes

  // In a plain run only the rules of their own pattern or extended mode are checked.
  const std::vector<Failure> plain = unusable_rules(rules, SearchMode::plain);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].rule->number, 3u);
  EXPECT_EQ(plain[1].rule->number, 10u);
  EXPECT_TRUE(unusable_rules({{"(", "x"}, {"\\q", "y"}}, SearchMode::plain).empty());
}

}  // namespace
}  // namespace quillmere
