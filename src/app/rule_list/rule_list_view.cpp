// The rule list box as a view of the rule-list model.
#include "app/rule_list/rule_list_view.h"

#include <string>

#include "messages/chinese_conversion_text.h"

namespace quillmere {

RuleListModel::View rule_list_view(tk::ListBox list) {
  return [list](const RuleListModel& model, const RuleListModel::Change& change) {
    using Kind = RuleListModel::Change::Kind;
    switch (change.kind) {
      case Kind::reset:
        list.clear();
        list.append_all(rules_as_shown(model.rules()));
        return;
      case Kind::appended:
        list.append(rule_as_shown(model.at(change.index)));
        return;
      case Kind::inserted:
        list.insert(change.index, rule_as_shown(model.at(change.index)));
        list.call("see", std::to_string(change.index));
        return;
      case Kind::removed:
        list.remove(change.index);
        return;
    }
  };
}

}  // namespace quillmere
