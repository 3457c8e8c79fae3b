// A stand-in for the window in rule store tests: the rule list rows and everything shown.
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/rule_list/rule_store.h"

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

struct FakeRuleWindow {
  std::vector<std::string> rows;
  std::vector<Box> error_boxes;
  std::vector<Box> info_boxes;
  std::vector<std::string> statuses;
  std::vector<std::string> error_lines;
  std::vector<Box> questions;
  std::deque<bool> answers;  // to the questions in turn (true: 是); none left: 否

  RuleListCallbacks callbacks() {
    return {
        .read_rows = [this] { return rows; },
        .replace_rows = [this](const std::vector<std::string>& new_rows) { rows = new_rows; },
        .append_row = [this](const std::string& row) { rows.push_back(row); },
        .insert_row =
            [this](std::size_t index, const std::string& row) {
              rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(index), row);
            },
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

}  // namespace quillmere::testing
