// The rule set of the rule list for saves, runs and the preview: each rule whose row does
// not cut back into it gets an error box and is left out.
#include <gtest/gtest.h>

#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

TEST_F(RuleStoreTest, CurrentRulesReportEachRuleHoldingTheSeparatorAndSkipIt) {
  // Rules kept whole: "x ->" holds no " -> " and is used as it is, not as its row's cut.
  put_file("txtmd.json", full_form({{"a", "b"}, {"no -> separator", "x"}, {"x ->", "y"},
                                    {"p", "q -> r"}, {"c", ""}}));
  store.load_initial_rules();
  EXPECT_EQ(store.current_rules(), (RuleSet{{"a", "b"}, {"x ->", "y"}, {"c", ""}}));
  const std::vector<Box> expected = {{"错误", "规则格式不正确: no -> separator -> x"},
                                     {"错误", "规则格式不正确: p -> q -> r"}};
  EXPECT_EQ(window.error_boxes, expected);
  EXPECT_EQ(window.rows.size(), 5u);  // the list keeps them

  window.reset();
  EXPECT_TRUE(store.current_rules().empty());
  EXPECT_TRUE(window.error_boxes.empty());
}

}  // namespace
}  // namespace quillmere::testing
