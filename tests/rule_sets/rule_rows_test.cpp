// Rule rows: the row form, the cut at " -> ", and reading rules from rows.
#include "rule_sets/rule_rows.h"

#include <gtest/gtest.h>

#include <utility>

namespace quillmere {
namespace {

struct CutCase {
  std::string row;
  std::vector<std::string> pieces;
};

TEST(CutRuleRow, CutsLeftToRightWithoutOverlap) {
  const CutCase cases[] = {
      {"a -> b", {"a", "b"}},
      {"a -> -> b", {"a", "-> b"}},  // the first occurrence uses up the second's space
      {"a -> ", {"a", ""}},
      {" -> b", {"", "b"}},
      {"  a  ->  b  ", {"  a ", " b  "}},
      {"a->b", {"a->b"}},
      {"", {""}},
      {"a -> b -> c", {"a", "b", "c"}},
      {"第一行\n甲 -> 乙\n第二行", {"第一行\n甲", "乙\n第二行"}},
  };
  for (const CutCase& c : cases) EXPECT_EQ(cut_rule_row(c.row), c.pieces) << c.row;
}

TEST(RuleRow, RoundTripsThroughTheCut) {
  const Rule rules[] = {{" 甲 ", "  乙"}, {"a\nb", "c\td"}, {"a -", "> b"}, {"x", ""}};
  for (const Rule& rule : rules) {
    EXPECT_EQ(rule_row(rule), rule.find + " -> " + rule.replace);
    EXPECT_EQ(rule_from_row(rule_row(rule)), rule) << rule_row(rule);
  }
  // A find text ending in " ->" makes a row that reads back differently.
  EXPECT_EQ(rule_from_row(rule_row({"a ->", "b"})), (Rule{"a", "-> b"}));
  EXPECT_EQ(rule_from_row(rule_row({"a -> b", "c"})), std::nullopt);
}

}  // namespace
}  // namespace quillmere
