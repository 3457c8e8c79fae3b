// Rule: one find text and one replace text. A rule set is applied in order.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

// Both texts are UTF-8.
struct Rule {
  std::string find;
  std::string replace;

  friend bool operator==(const Rule&, const Rule&) = default;
};

using RuleSet = std::vector<Rule>;

}  // namespace quillmere
