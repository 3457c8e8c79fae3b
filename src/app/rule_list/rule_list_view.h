// The rule table as a view of the rule-list model: one row per rule with the columns
// 启用, 查找, 替换, 选项 and 次数, the caption with the number of rules, and a tooltip with
// the whole rule.
#pragma once

#include <string>

#include "app/rule_list/rule_list_model.h"
#include "tk/widget.h"

namespace quillmere {

// The table's columns, in order: enabled, find, replace, options, count.
inline constexpr const char* kRuleTableColumns[] = {"enabled", "find", "replace", "options",
                                                    "count"};

// Gives the table its columns (widths at 96 DPI times dpi / 96: the texts wide, the marks
// narrow), its scroll bar and the looks of its rows: grey for a rule that is switched off
// (tag "off"), a pale orange for one that replaced nothing in the last preview or run (tag
// "unused").
void set_up_rule_table(const tk::TreeView& table, const tk::Widget& scroll_bar, int dpi);

// One rule's row: its cells and tags.
tk::TreeRow rule_table_row(const Rule& rule, RuleListModel::Count count);

// Keeps `table` showing the model's rules as rows, in order, and `caption` their number.
RuleListModel::View rule_table_view(tk::TreeView table, tk::Label caption);

// The tooltip of rule `index` of the model (empty past its end).
std::string rule_table_tooltip(const RuleListModel& model, std::size_t index);

}  // namespace quillmere
