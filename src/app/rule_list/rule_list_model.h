// The window's rule list as data: the working rule set, in order, and each rule's
// replacements in the last preview or run. The rule table is a view of it (see
// rule_list_view.h).
//
// Every change goes through here and is told to the view, which renders the rows from the
// rules; nothing reads rules back out of the rows. Rules are records (engine/rule.h): the
// model copies them whole, whatever fields they hold.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "engine/rule.h"

namespace quillmere {

class RuleListModel {
 public:
  // What changed, for the view.
  struct Change {
    enum class Kind {
      reset,     // every rule may have changed: render them all
      appended,  // rule `index` was added at the end
      removed,   // rule `index` left the list
      changed,   // rule `index` (or its count) changed in place
    } kind = Kind::reset;
    std::size_t index = 0;
  };
  using View = std::function<void(const RuleListModel&, const Change&)>;
  // A rule's replacements over every file of the last preview or run; nothing when the
  // rule was not in it as it stands.
  using Count = std::optional<std::size_t>;

  RuleListModel() = default;
  RuleListModel(const RuleListModel&) = delete;
  RuleListModel& operator=(const RuleListModel&) = delete;

  // The view is told of every change from now on, and first renders the rules as they are.
  void set_view(View view);

  const RuleSet& rules() const noexcept { return rules_; }
  std::size_t size() const noexcept { return rules_.size(); }
  bool empty() const noexcept { return rules_.empty(); }
  const Rule& at(std::size_t index) const { return rules_.at(index); }
  Count count_at(std::size_t index) const { return counts_.at(index); }

  // The rules replace the list's; no counts.
  void take_rules(RuleSet rules);
  // Empties the list.
  void clear();
  void append(Rule rule);
  // Removes rule `index` (less than size()) and returns it.
  Rule remove(std::size_t index);
  // Rule `index` (less than size()) becomes `rule`; its count goes when its texts or the
  // way they are read change, and stays when only its switch, or its comment, does.
  void replace(std::size_t index, Rule rule);
  // Moves the rules at `indices` (ascending, each less than size()) one place up (towards
  // 0) or down, as a block past the neighbour of each run of them; rules at the edge stay.
  // Their counts go with them. Returns their places now.
  std::vector<std::size_t> move(const std::vector<std::size_t>& indices, bool up);

  // The replacements each rule of `run_rules` made in a preview or a run, when those are
  // the list's rules as they stand; otherwise the counts stay as they were.
  void set_counts(const RuleSet& run_rules, const std::vector<std::size_t>& counts);

 private:
  void tell(Change::Kind kind, std::size_t index = 0) const;

  RuleSet rules_;
  std::vector<Count> counts_;  // one for each rule
  View view_;
};

}  // namespace quillmere
