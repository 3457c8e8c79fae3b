// Rule rows: building them from rules and cutting them back into rules.
#include "rule_sets/rule_rows.h"

namespace quillmere {

std::string rule_row(const Rule& rule) {
  std::string row;
  row.reserve(rule.find.size() + kRuleRowSeparator.size() + rule.replace.size());
  row.append(rule.find).append(kRuleRowSeparator).append(rule.replace);
  return row;
}

std::vector<std::string> rule_rows(const RuleSet& rules) {
  std::vector<std::string> rows;
  rows.reserve(rules.size());
  for (const Rule& rule : rules) rows.push_back(rule_row(rule));
  return rows;
}

bool holds_row_separator(const Rule& rule) noexcept {
  // Checks both texts because either one holding the separator makes cut_rule_row produce more
  // than two pieces.
  return rule.find.find(kRuleRowSeparator) != std::string::npos ||
         rule.replace.find(kRuleRowSeparator) != std::string::npos;
}

// The result always holds at least one piece. An empty row gives one empty piece, and a row
// without the separator gives the row itself. "a -> b -> c" gives three pieces.
std::vector<std::string> cut_rule_row(std::string_view row) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = row.find(kRuleRowSeparator, start);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(row.substr(start, at - start));
    // The search resumes just past the separator, which is what keeps the occurrences from
    // overlapping.
    start = at + kRuleRowSeparator.size();
  }
  pieces.emplace_back(row.substr(start));
  return pieces;
}

std::optional<Rule> rule_from_row(std::string_view row) {
  std::vector<std::string> pieces = cut_rule_row(row);
  // Zero separators (one piece) and two or more (three or more pieces) both give nothing. For
  // example, a rule whose find text is "x -> y" gives the row "x -> y -> z", which cuts into three
  // pieces and yields no rule.
  if (pieces.size() != 2) return std::nullopt;
  return Rule{std::move(pieces[0]), std::move(pieces[1])};
}

}  // namespace quillmere
