// Rule rows: the one-line text form of a rule (the preview's rule names, messages), and
// reading rules back out of rows.
//
// A row is find + " -> " + replace. The rules themselves are kept whole (see
// RuleListModel), never read back out of rows.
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
// into it (the window's table shows the texts in columns of their own, so it holds such
// rules like any other).
bool holds_row_separator(const Rule& rule) noexcept;

// The rule of a row that cuts into exactly two pieces; nothing for any other row.
std::optional<Rule> rule_from_row(std::string_view row);

}  // namespace quillmere
