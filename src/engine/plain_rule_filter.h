// Which plain rules of a rule set can replace anything in a given text, found in one
// shared look through the text however many rules there are.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/rule.h"

namespace quillmere {

// Made once for a rule set and asked for many texts. A rule can apply when its find text
// occurs in the text, or when an earlier rule that can apply could make it occur: its
// replace text overlaps the find text (one holds the other, or an end of one is the other's
// start) and the rest of the find text could come from the text and the other inserted
// texts, or it is empty, so that it joins the text on either side. A rule left out can
// therefore never replace anything: the rules that can apply give the same result, with
// the same counts, as the whole rule set. Rules with an empty find text never apply.
class PlainRuleFilter {
 public:
  explicit PlainRuleFilter(const RuleSet& rules);

  // One flag per rule, in rule order.
  std::vector<bool> rules_that_can_apply(std::string_view text) const;

 private:
  std::vector<bool> rules_that_occur(std::string_view text) const;

  RuleSet rules_;
  // later_made_by_[j]: the later rules whose find text rule j's replace text could make.
  std::vector<std::vector<std::uint32_t>> later_made_by_;
  // The rules by the hash of their find text's first bytes (up to four), for the shared
  // look; rules with shorter find texts than four bytes are looked for one by one.
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> by_anchor_;
  std::vector<std::uint32_t> anchor_of_;  // each rule's first four bytes, where it has them
  std::vector<std::uint32_t> short_finds_;
  bool any_find_starts_inside_character_ = false;
};

}  // namespace quillmere
