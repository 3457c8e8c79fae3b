// The rule list box as a view of the rule-list model: one row "find -> replace" per rule,
// a conversion rule's text for a conversion rule.
#pragma once

#include "app/rule_list/rule_list_model.h"
#include "tk/widget.h"

namespace quillmere {

// Keeps `list` showing the model's rules as rows (see rule_row), in order. A rule put back
// at its place is scrolled into sight.
RuleListModel::View rule_list_view(tk::ListBox list);

}  // namespace quillmere
