// The rule set the rows of the rule list stand for, with an error box for each bad row.
#include "app/rule_list/current_rules.h"

#include <optional>

#include "rule_sets/rule_rows.h"

namespace quillmere {

RuleSet get_current_rules(const std::vector<std::string>& rows, const MessageBoxFn& error_box) {
  RuleSet rules;
  for (const std::string& row : rows) {
    if (std::optional<Rule> rule = rule_from_row(row)) {
      rules.push_back(std::move(*rule));
    } else {
      error_box("错误", "规则格式不正确: " + row);
    }
  }
  return rules;
}

}  // namespace quillmere
