// The rules of a run checked once: escapes expanded, patterns and templates compiled (no
// JIT, nothing made ready to match), conversion configurations loaded, every failure kept.
#include "engine/rule_check.h"

#include "engine/chinese_converter.h"
#include "engine/extended_escapes.h"
#include "engine/pattern_replace.h"

namespace quillmere {

std::vector<Failure> unusable_rules(const RuleSet& rules, SearchMode mode) {
  std::vector<Failure> unusable;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const Rule& rule = rules[i];
    if (is_skipped(rule)) continue;
    const SearchMode own = mode_in_run(rule, mode);
    try {
      if (rule.convert) {  // its configuration loads, or no file could be converted
        (void)ChineseConverter::of(*rule.convert);
        continue;
      }
      // A plain rule matched as it is written has nothing to check.
      if (own != SearchMode::extended && !rule_makes_pattern_stage(rule, mode)) continue;
      Rule literal = rule;
      if (own == SearchMode::extended) {
        literal.find = expand_extended_escapes(rule.find);
        literal.replace = expand_extended_escapes(rule.replace);
        if (literal.find.empty()) continue;
      }
      if (rule_makes_pattern_stage(rule, mode)) {
        check_pattern_rule(
            literal, own == SearchMode::pattern ? PatternText::pattern : PatternText::literal);
      }
    } catch (const FailureError& e) {
      Failure failure = e.failure();
      failure.rule = FailingRule{i + 1, rule.find};
      unusable.push_back(std::move(failure));
    }
  }
  return unusable;
}

}  // namespace quillmere
