// A stand-in for the window in rule store tests: the rule-list model with its rows as a
// view renders them, and everything shown.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/rule_list/rule_list_model.h"
#include "app/rule_list/rule_store.h"
#include "rule_sets/rule_rows.h"

namespace quillmere::testing {

struct Box {
  std::string title;
  std::string text;
  friend bool operator==(const Box&, const Box&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "[" << box.title << "] " << box.text;
}

inline std::vector<Box> one_box(const std::string& title, const std::string& text) {
  return {Box{title, text}};
}

// The rules of rows "find -> replace" (each row must cut into two pieces).
inline RuleSet rules_of_rows(const std::vector<std::string>& rows) {
  RuleSet rules;
  for (const std::string& row : rows) {
    const std::optional<Rule> rule = rule_from_row(row);
    EXPECT_TRUE(rule) << "not a rule row: " << row;
    if (rule) rules.push_back(*rule);
  }
  return rules;
}

struct FakeRuleWindow {
  RuleListModel model;
  std::vector<std::string> rows;  // the rule list as its view shows the model
  std::vector<Box> error_boxes;
  std::vector<Box> info_boxes;
  std::vector<std::string> statuses;
  std::vector<std::string> error_lines;
  std::vector<Box> questions;
  std::deque<bool> answers;  // to the questions in turn (true: 是); none left: 否

  FakeRuleWindow() {
    model.set_view([this](const RuleListModel& m, const RuleListModel::Change&) {
      rows = rule_rows(m.rules());
    });
  }
  FakeRuleWindow(const FakeRuleWindow&) = delete;
  FakeRuleWindow& operator=(const FakeRuleWindow&) = delete;

  // The list shows these rows (the model takes their rules).
  void set_rows(const std::vector<std::string>& new_rows) { model.take_rules(rules_of_rows(new_rows)); }
  // As a fresh window: an empty list and nothing shown, no answers waiting.
  void reset() {
    model.clear();
    error_boxes.clear();
    info_boxes.clear();
    statuses.clear();
    error_lines.clear();
    questions.clear();
    answers.clear();
  }

  RuleStoreShell shell() {
    return {
        .error_box =
            [this](const std::string& t, const std::string& x) {
              error_boxes.push_back({t, x});
            },
        .info_box =
            [this](const std::string& t, const std::string& x) {
              info_boxes.push_back({t, x});
            },
        .ask_yes_no =
            [this](const std::string& t, const std::string& x) {
              questions.push_back({t, x});
              if (answers.empty()) return false;
              const bool answer = answers.front();
              answers.pop_front();
              return answer;
            },
        .set_status = [this](const std::string& text) { statuses.push_back(text); },
        .error_line = [this](const std::string& line) { error_lines.push_back(line); },
    };
  }

  bool showed_nothing() const {
    return error_boxes.empty() && info_boxes.empty() && statuses.empty() && error_lines.empty() &&
           questions.empty();
  }
};

// "删除规则" of the row `row` at `index` (at the end when past it) of a list that does
// not show it yet: the list shows it there first, as it did before the delete.
inline void delete_rule_shown_as(RuleStore& store, FakeRuleWindow& window, std::size_t index,
                                 const Rule& rule) {
  index = std::min(index, window.model.size());
  RuleSet shown = window.model.rules();
  shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(index), rule);
  window.model.take_rules(std::move(shown));
  store.delete_rule_at(index);
}
inline void delete_row_shown_as(RuleStore& store, FakeRuleWindow& window, std::size_t index,
                                const std::string& row) {
  delete_rule_shown_as(store, window, index, rules_of_rows({row}).at(0));
}

}  // namespace quillmere::testing
