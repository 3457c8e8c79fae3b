// The rule-list model: its rules, the place of a rule out for editing, and what it tells
// its view.
#include "app/rule_list/rule_list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rule_sets/rule_rows.h"

namespace quillmere {
namespace {

using Kind = RuleListModel::Change::Kind;

// A view like the list box's: rows rendered from the model as it tells of changes.
struct RowsView {
  std::vector<std::string> rows;
  std::vector<std::size_t> shown;  // rules put back at their place
  RuleListModel::View view() {
    return [this](const RuleListModel& model, const RuleListModel::Change& change) {
      const auto at = rows.begin() + static_cast<std::ptrdiff_t>(change.index);
      switch (change.kind) {
        case Kind::reset:
          rows = rule_rows(model.rules());
          break;
        case Kind::appended:
          rows.push_back(rule_row(model.at(change.index)));
          break;
        case Kind::inserted:
          rows.insert(at, rule_row(model.at(change.index)));
          shown.push_back(change.index);
          break;
        case Kind::removed:
          rows.erase(at);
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
  EXPECT_EQ(view.rows, std::vector<std::string>{"a -> 1"});  // rendered at once
  model.append({"b", "2"});
  model.insert(1, {"x", "9"});
  model.insert(99, {"z", "0"});  // past the end: at the end
  EXPECT_EQ(view.rows, (std::vector<std::string>{"a -> 1", "x -> 9", "b -> 2", "z -> 0"}));
  EXPECT_EQ(view.shown, (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(model.remove(1), (Rule{"x", "9"}));
  EXPECT_EQ(view.rows, (std::vector<std::string>{"a -> 1", "b -> 2", "z -> 0"}));
  EXPECT_EQ(rule_rows(model.rules()), view.rows);
  // A rule whose texts hold the row's separator is kept whole, not as its row.
  model.take_rules({{"p -> q", "r"}});
  EXPECT_EQ(model.rules(), (RuleSet{{"p -> q", "r"}}));
  EXPECT_EQ(view.rows, std::vector<std::string>{"p -> q -> r"});
  model.clear();
  EXPECT_TRUE(view.rows.empty());
}

TEST(RuleListModel, NewRulesForgetThePlaceBeingEdited) {
  RuleListModel model;
  model.take_rules({{"a", "1"}, {"b", "2"}});
  model.set_edit_place(RuleListModel::EditPlace{1, 1});
  model.remove(0);  // the caller moves the place: the model keeps it as it was told
  ASSERT_TRUE(model.edit_place());
  EXPECT_EQ(model.edit_place()->row, 1u);
  model.append({"c", "3"});
  EXPECT_TRUE(model.edit_place());
  model.take_rules({{"d", "4"}});
  EXPECT_FALSE(model.edit_place());
  model.set_edit_place(RuleListModel::EditPlace{0, std::nullopt});
  model.clear();
  EXPECT_FALSE(model.edit_place());
}

}  // namespace
}  // namespace quillmere
