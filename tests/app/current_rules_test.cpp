// Reading the rule set out of the rule list's rows, with an error box per bad row.
#include "app/rule_list/current_rules.h"

#include <gtest/gtest.h>

#include <utility>

namespace quillmere {
namespace {

TEST(GetCurrentRules, ReportsEachBadRowAndSkipsIt) {
  std::vector<std::pair<std::string, std::string>> boxes;
  const MessageBoxFn box = [&](const std::string& title, const std::string& text) {
    boxes.emplace_back(title, text);
  };
  const std::vector<std::string> rows = {"a -> b", "no separator", "x -> y -> z", "c -> "};
  EXPECT_EQ(get_current_rules(rows, box), (RuleSet{{"a", "b"}, {"c", ""}}));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"错误", "规则格式不正确: no separator"}, {"错误", "规则格式不正确: x -> y -> z"}};
  EXPECT_EQ(boxes, expected);

  boxes.clear();
  EXPECT_TRUE(get_current_rules({}, box).empty());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace quillmere
