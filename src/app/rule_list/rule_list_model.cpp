// The window's rule list as data, telling its view of every change.
#include "app/rule_list/rule_list_model.h"

#include <algorithm>

namespace quillmere {

void RuleListModel::set_view(View view) {
  view_ = std::move(view);
  tell(Change::Kind::reset);
}

void RuleListModel::tell(Change::Kind kind, std::size_t index) const {
  if (view_) view_(*this, Change{kind, index});
}

void RuleListModel::take_rules(RuleSet rules) {
  rules_ = std::move(rules);
  edit_place_.reset();
  tell(Change::Kind::reset);
}

void RuleListModel::clear() { take_rules({}); }

void RuleListModel::append(Rule rule) {
  rules_.push_back(std::move(rule));
  tell(Change::Kind::appended, rules_.size() - 1);
}

void RuleListModel::insert(std::size_t index, Rule rule) {
  index = std::min(index, rules_.size());
  rules_.insert(rules_.begin() + static_cast<std::ptrdiff_t>(index), std::move(rule));
  tell(Change::Kind::inserted, index);
}

Rule RuleListModel::remove(std::size_t index) {
  Rule rule = std::move(rules_.at(index));
  rules_.erase(rules_.begin() + static_cast<std::ptrdiff_t>(index));
  tell(Change::Kind::removed, index);
  return rule;
}

}  // namespace quillmere
