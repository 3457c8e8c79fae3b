// Rule rows: the text form of a rule in the rule list, and reading rules back out of rows.
//
// A row is find + " -> " + replace. The window's rule list shows its rules as rows; the
// rules themselves are kept whole (see RuleListModel), never read back out of the rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rule.h"

namespace quillmere {

inline constexpr std::string_view kRuleRowSeparator = " -> ";

// find + " -> " + replace.
std::string rule_row(const Rule& rule);
std::vector<std::string> rule_rows(const RuleSet& rules);

// Cuts the row at every " -> ", searching left to right; the search resumes after each
// occurrence, so occurrences never overlap. "a -> -> b" gives "a" and "-> b".
std::vector<std::string> cut_rule_row(std::string_view row);

// Whether the find or the replace text holds " -> ": such a rule's row does not cut back
// into it. The window does not add such a rule, and leaves one it read from a file out of
// what it saves and converts (with a box saying so).
bool holds_row_separator(const Rule& rule) noexcept;

// The rule of a row that cuts into exactly two pieces; nothing for any other row.
std::optional<Rule> rule_from_row(std::string_view row);

}  // namespace quillmere
