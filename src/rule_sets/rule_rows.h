// Rule rows: the text form of a rule in the rule list, and reading rules back out of rows.
//
// A row is find + " -> " + replace. The rows of the window's rule list are the only copy
// of the working rule set; everything here works on row texts handed in by the caller.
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

// The rule of a row that cuts into exactly two pieces; nothing for any other row.
std::optional<Rule> rule_from_row(std::string_view row);

}  // namespace quillmere
