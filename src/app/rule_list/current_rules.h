// The rule set the rows of the rule list stand for, with an error box for each bad row.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/rule.h"

namespace quillmere {

// Shows a modal error message box: title, then text.
using MessageBoxFn = std::function<void(const std::string& title, const std::string& text)>;

// The rule set read from all rows, in row order. Each row that does not cut into exactly
// two pieces gets its own error box "错误" / "规则格式不正确: " + row and contributes no
// rule. Never changes the rows.
RuleSet get_current_rules(const std::vector<std::string>& rows, const MessageBoxFn& error_box);

}  // namespace quillmere
