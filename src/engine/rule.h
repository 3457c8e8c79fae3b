// Rule: one find text and one replace text, and how the rule applies. A rule set is
// applied in order.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/chinese_conversion.h"
#include "engine/search_mode.h"

namespace quillmere {

// A member of a rule's object that the program does not know: its name and its value as
// compact JSON text (what the rule file reader found), kept so that saves write it back.
struct UnknownRuleMember {
  std::string name;
  std::string json;

  friend bool operator==(const UnknownRuleMember&, const UnknownRuleMember&) = default;
};

// Every text is UTF-8. The defaults are those of a rule with nothing but "find" and
// "replace": a rule file writes a member only when it differs from its default. A
// conversion rule ("convert") has no find or replace text and none of the members about
// them: it converts the whole text, and may only be disabled and carry a comment.
struct Rule {
  std::string find = {};
  std::string replace = {};
  // False: the rule is kept but not applied (it replaces nothing).
  bool enabled = true;
  // The rule's own way of reading its texts; nothing: the run's.
  std::optional<SearchMode> mode = std::nullopt;
  // False: case-insensitive (Unicode simple case folding; caseless matching for patterns).
  bool match_case = true;
  // A match counts only where the characters before and after it are not word characters
  // (Unicode letters and numbers and the underscore).
  bool whole_word = false;
  // The rule deletes what it matches; its replace text is empty then. Without it a rule
  // whose replace text is empty is skipped.
  bool deletes = false;
  // The user's note, never applied; empty for none.
  std::string comment = {};
  // The rule converts between Simplified and Traditional Chinese instead of replacing.
  std::optional<ChineseConversion> convert = std::nullopt;
  // Members the program does not know, in their order in the file.
  std::vector<UnknownRuleMember> unknown_members = {};

  friend bool operator==(const Rule&, const Rule&) = default;
};

using RuleSet = std::vector<Rule>;

// A rule that takes no part in a run and counts nothing: a disabled one, one with an empty
// find text, and one with an empty replace text that does not delete (a conversion rule
// has neither and takes part while it is enabled).
inline bool is_skipped(const Rule& rule) {
  if (rule.convert) return !rule.enabled;
  return !rule.enabled || rule.find.empty() || (rule.replace.empty() && !rule.deletes);
}

// How the rule's texts are read in a run whose mode is `run_mode`.
inline SearchMode mode_in_run(const Rule& rule, SearchMode run_mode) {
  return rule.mode.value_or(run_mode);
}

}  // namespace quillmere
