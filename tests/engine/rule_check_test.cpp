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
    FailureKind kind;
  } expected[] = {
      {2, "中文(", FailureKind::invalid_pattern},
      {3, "\\q", FailureKind::invalid_extended_escape},
      {6, "(?<n>a)", FailureKind::template_missing_group_name},
      {7, "x", FailureKind::template_bad_placeholder},
      {10, "\\x4", FailureKind::invalid_extended_escape},
  };
  for (std::size_t k = 0; k < unusable.size(); ++k) {
    EXPECT_EQ(unusable[k].rule, expected[k].rule);
    EXPECT_EQ(unusable[k].rule_find, expected[k].find);
    EXPECT_EQ(unusable[k].kind, expected[k].kind) << k;
  }
  EXPECT_EQ(unusable[0].number, 3);  // characters, not bytes

  // In a plain run only the rules of their own pattern or extended mode are checked.
  const std::vector<Failure> plain = unusable_rules(rules, SearchMode::plain);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].rule, 3u);
  EXPECT_EQ(plain[1].rule, 10u);
  EXPECT_TRUE(unusable_rules({{"(", "x"}, {"\\q", "y"}}, SearchMode::plain).empty());
}

}  // namespace
}  // namespace quillmere
