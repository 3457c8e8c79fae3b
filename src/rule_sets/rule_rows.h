// Rule rows: the text form of a rule in the rule list, and reading rules back out of rows.
//
// A row is find + " -> " + replace. The rows of the window's rule list are the only copy
// of the working rule set; everything here works on row texts handed in by the caller.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rule.h"

namespace quillmere {

inline constexpr std::string_view kRuleRowSeparator = " -> ";

// Shows a modal error message box: title, then text.
using MessageBoxFn = std::function<void(const std::string& title, const std::string& text)>;

// find + " -> " + replace.
std::string rule_row(const Rule& rule);
std::vector<std::string> rule_rows(const RuleSet& rules);

// Cuts the row at every " -> ", searching left to right; the search resumes after each
// occurrence, so occurrences never overlap. "a -> -> b" gives "a" and "-> b".
std::vector<std::string> cut_rule_row(std::string_view row);

// The rule of a row that cuts into exactly two pieces; nothing for any other row.
std::optional<Rule> rule_from_row(std::string_view row);

// The rule set read from all rows, in row order. Each row that does not cut into exactly
// two pieces gets its own error box "错误" / "规则格式不正确: " + row and contributes no
// rule. Never changes the rows.
RuleSet get_current_rules(const std::vector<std::string>& rows, const MessageBoxFn& error_box);

}  // namespace quillmere
