// The window's rule list as data, telling its view of every change.
#include "app/rule_list/rule_list_model.h"

#include <algorithm>
#include <utility>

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
  counts_.assign(rules_.size(), std::nullopt);
  tell(Change::Kind::reset);
}

void RuleListModel::clear() { take_rules({}); }

void RuleListModel::append(Rule rule) {
  rules_.push_back(std::move(rule));
  counts_.push_back(std::nullopt);
  tell(Change::Kind::appended, rules_.size() - 1);
}

Rule RuleListModel::remove(std::size_t index) {
  Rule rule = std::move(rules_.at(index));
  rules_.erase(rules_.begin() + static_cast<std::ptrdiff_t>(index));
  counts_.erase(counts_.begin() + static_cast<std::ptrdiff_t>(index));
  tell(Change::Kind::removed, index);
  return rule;
}

void RuleListModel::replace(std::size_t index, Rule rule) {
  Rule& old = rules_.at(index);
  const bool same_work = old.find == rule.find && old.replace == rule.replace &&
                         old.mode == rule.mode && old.match_case == rule.match_case &&
                         old.whole_word == rule.whole_word && old.deletes == rule.deletes;
  // A rule switched off counts 0 from now on; switched on, it has not been counted.
  if (!same_work || old.enabled != rule.enabled) counts_.at(index) = std::nullopt;
  old = std::move(rule);
  tell(Change::Kind::changed, index);
}

std::vector<std::size_t> RuleListModel::move(const std::vector<std::size_t>& indices, bool up) {
  std::vector<bool> chosen(rules_.size(), false);
  for (std::size_t index : indices) chosen.at(index) = true;
  // Each chosen rule trades places with the unchosen neighbour on its side, walking from
  // that side, so that a run of chosen rules moves as a block; one at the edge stays.
  const std::size_t n = rules_.size();
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t i = up ? step : n - 1 - step;
    if (!chosen[i]) continue;
    if (up ? i == 0 : i + 1 == n) continue;
    const std::size_t j = up ? i - 1 : i + 1;
    if (chosen[j]) continue;
    std::swap(rules_[i], rules_[j]);
    std::swap(counts_[i], counts_[j]);
    chosen[i] = false;
    chosen[j] = true;
  }
  std::vector<std::size_t> now;
  for (std::size_t i = 0; i < n; ++i) {
    if (chosen[i]) now.push_back(i);
  }
  tell(Change::Kind::reset);
  return now;
}

void RuleListModel::set_counts(const RuleSet& run_rules, const std::vector<std::size_t>& counts) {
  if (run_rules != rules_ || counts.size() != rules_.size()) return;
  for (std::size_t i = 0; i < counts.size(); ++i) counts_[i] = counts[i];
  tell(Change::Kind::reset);
}

}  // namespace quillmere
