// The rule-list model: its rules, their counts, and what it tells its view.
#include "app/rule_list/rule_list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rule_sets/rule_rows.h"

namespace quillmere {
namespace {

using Kind = RuleListModel::Change::Kind;
using Rows = std::vector<std::string>;

// A view like the table's: rows rendered from the model as it tells of changes.
struct RowsView {
  Rows rows;
  std::vector<std::size_t> changed;  // rules changed in place
  RuleListModel::View view() {
    return [this](const RuleListModel& model, const RuleListModel::Change& change) {
      switch (change.kind) {
        case Kind::reset:
          rows = rule_rows(model.rules());
          break;
        case Kind::appended:
          rows.push_back(rule_row(model.at(change.index)));
          break;
        case Kind::removed:
          rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(change.index));
          break;
        case Kind::changed:
          rows.at(change.index) = rule_row(model.at(change.index));
          changed.push_back(change.index);
          break;
      }
    };
  }
};

TEST(RuleListModel, TheViewFollowsEveryChange) {
  RuleListModel model;
  model.append({"a", "1"});
  RowsView view;
  model.set_view(view.view());
  EXPECT_EQ(view.rows, Rows{"a -> 1"});  // rendered at once
  model.append({"b", "2"});
  model.append({"x", "9"});
  EXPECT_EQ(model.remove(1), (Rule{"b", "2"}));
  model.replace(0, {"a", "one"});
  EXPECT_EQ(view.rows, (Rows{"a -> one", "x -> 9"}));
  EXPECT_EQ(view.changed, std::vector<std::size_t>{0});
  EXPECT_EQ(rule_rows(model.rules()), view.rows);
  // A rule whose texts hold the row's separator is kept whole, not as its row.
  model.take_rules({{"p -> q", "r"}});
  EXPECT_EQ(model.rules(), (RuleSet{{"p -> q", "r"}}));
  model.clear();
  EXPECT_TRUE(view.rows.empty());
}

TEST(RuleListModel, MovesTheChosenRulesAsBlocksAndKeepsTheEdgesStill) {
  const struct {
    std::vector<std::size_t> chosen;
    bool up;
    Rows rows;
    std::vector<std::size_t> now;
  } cases[] = {
      {{2}, true, {"a", "c", "b", "d", "e"}, {1}},
      {{1, 2}, true, {"b", "c", "a", "d", "e"}, {0, 1}},
      {{0, 3}, true, {"a", "b", "d", "c", "e"}, {0, 2}},  // the first one stays
      {{0, 1}, true, {"a", "b", "c", "d", "e"}, {0, 1}},
      {{1, 3}, false, {"a", "c", "b", "e", "d"}, {2, 4}},
      {{3, 4}, false, {"a", "b", "c", "d", "e"}, {3, 4}},  // at the end: stays
      {{0, 2, 4}, false, {"b", "a", "d", "c", "e"}, {1, 3, 4}},
  };
  for (const auto& c : cases) {
    RuleListModel model;
    model.take_rules({{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}, {"e", "1"}});
    model.set_counts(model.rules(), {10, 11, 12, 13, 14});
    EXPECT_EQ(model.move(c.chosen, c.up), c.now);
    Rows finds;
    for (std::size_t i = 0; i < model.size(); ++i) {
      finds.push_back(model.at(i).find);
      // The counts go with their rules.
      EXPECT_EQ(model.count_at(i), 10 + static_cast<std::size_t>(model.at(i).find[0] - 'a'));
    }
    EXPECT_EQ(finds, c.rows);
  }
}

TEST(RuleListModel, CountsBelongToTheRulesAsTheyWereRun) {
  RuleListModel model;
  model.take_rules({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  EXPECT_EQ(model.count_at(0), std::nullopt);
  // Counts of other rules than the list's are not taken.
  model.set_counts({{"a", "1"}}, {5});
  EXPECT_EQ(model.count_at(0), std::nullopt);
  model.set_counts(model.rules(), {5, 0, 7});
  EXPECT_EQ(model.count_at(1), 0u);
  // A comment changes nothing of what the rule does; a new text does, and so does its switch.
  Rule commented = model.at(0);
  commented.comment = "备注";
  model.replace(0, commented);
  EXPECT_EQ(model.count_at(0), 5u);
  model.replace(1, {"b", "二"});
  EXPECT_EQ(model.count_at(1), std::nullopt);
  Rule off = model.at(2);
  off.enabled = false;
  model.replace(2, off);
  EXPECT_EQ(model.count_at(2), std::nullopt);
  model.append({"d", "4"});
  EXPECT_EQ(model.count_at(3), std::nullopt);
  model.remove(0);
  EXPECT_EQ(model.count_at(0), std::nullopt);
  model.take_rules({{"z", "0"}});
  EXPECT_EQ(model.count_at(0), std::nullopt);
}

}  // namespace
}  // namespace quillmere
