// The rule set of the rule list for saves, runs and the preview: every rule as the list
// holds it, whatever its texts hold.
#include <gtest/gtest.h>

#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

TEST_F(RuleStoreTest, CurrentRulesAreTheListsRulesEvenWithTheOldRowSeparator) {
  const RuleSet rules = {
      {"a", "b"}, {"no -> separator", "x"}, {"x ->", "y"}, {"p", "q -> r"}, {"c", ""}};
  put_file("txtmd.json", full_form(rules));
  store.load_initial_rules();
  EXPECT_EQ(store.current_rules(), rules);
  EXPECT_TRUE(window.error_boxes.empty());
  // An add of such a rule is no longer refused.
  EXPECT_TRUE(store.add_rule_to_config("d -> e", "f"));
  EXPECT_EQ(store.current_rules().back(), (Rule{"d -> e", "f"}));
  EXPECT_TRUE(window.error_boxes.empty());
}

}  // namespace
}  // namespace quillmere::testing
