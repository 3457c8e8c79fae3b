// The window's rule list as data: the working rule set, in order, and the place of a rule
// taken out for editing. The list box is a view of it (see rule_list_view.h).
//
// Every change goes through here and is told to the view, which renders the rows from the
// rules; nothing reads rules back out of the rows. Rules are records (engine/rule.h): the
// model copies them whole, whatever fields they hold.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "engine/rule.h"

namespace quillmere {

class RuleListModel {
 public:
  // What changed, for the view.
  struct Change {
    enum class Kind {
      reset,     // every rule may have changed: render them all
      appended,  // rule `index` was added at the end
      inserted,  // rule `index` was put back at its place: show it
      removed,   // rule `index` left the list
    } kind = Kind::reset;
    std::size_t index = 0;
  };
  using View = std::function<void(const RuleListModel&, const Change&)>;

  // Where a rule taken out for editing goes back: its place in the list and, when the
  // rule file lost it, its element in the file's "rules" array.
  struct EditPlace {
    std::size_t row = 0;
    std::optional<std::size_t> element;
  };

  RuleListModel() = default;
  RuleListModel(const RuleListModel&) = delete;
  RuleListModel& operator=(const RuleListModel&) = delete;

  // The view is told of every change from now on, and first renders the rules as they are.
  void set_view(View view);

  const RuleSet& rules() const noexcept { return rules_; }
  std::size_t size() const noexcept { return rules_.size(); }
  bool empty() const noexcept { return rules_.empty(); }
  const Rule& at(std::size_t index) const { return rules_.at(index); }

  // The rules replace the list's; no rule is out for editing any more.
  void take_rules(RuleSet rules);
  // Empties the list; no rule is out for editing any more.
  void clear();
  void append(Rule rule);
  // Before rule `index`; at the end when `index` is size() or more.
  void insert(std::size_t index, Rule rule);
  // Removes rule `index` (less than size()) and returns it. The place of a rule out for
  // editing is not moved: the caller knows what the file did.
  Rule remove(std::size_t index);

  const std::optional<EditPlace>& edit_place() const noexcept { return edit_place_; }
  void set_edit_place(std::optional<EditPlace> place) noexcept { edit_place_ = place; }

 private:
  void tell(Change::Kind kind, std::size_t index = 0) const;

  RuleSet rules_;
  std::optional<EditPlace> edit_place_;
  View view_;
};

}  // namespace quillmere
