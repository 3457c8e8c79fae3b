// Which plain rules can replace anything in a text: one look through the text for all of
// their find texts, then the rules that those could bring about.
#include "engine/plain_rule_filter.h"

#include <algorithm>
#include <cstring>

#include "engine/plain_replace.h"

namespace quillmere {

namespace {

// Up to this many rules each find text is looked for on its own (a fast scan that stops at
// the first occurrence); with more, one shared look goes through the text.
constexpr size_t kOneByOne = 8;
constexpr size_t kAnchor = 4;  // bytes that pick a find text's candidates in the shared look
constexpr unsigned kHashBits = 18;

std::uint32_t anchor_hash(const char* at) {
  std::uint32_t anchor;
  std::memcpy(&anchor, at, sizeof anchor);
  return (anchor * 0x9E3779B1u) >> (32 - kHashBits);
}

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether an occurrence of `find` could overlap a copy of `replace` put into the text: one
// holds the other, or an end of one is the start of the other.
bool could_make(std::string_view replace, std::string_view find) {
  if (find.find(replace) != std::string_view::npos) return true;
  if (replace.find(find) != std::string_view::npos) return true;
  const size_t shorter = std::min(replace.size(), find.size());
  for (size_t s = 1; s < shorter; ++s) {
    if (replace.ends_with(find.substr(0, s)) || find.ends_with(replace.substr(0, s))) return true;
  }
  return false;
}

}  // namespace

PlainRuleFilter::PlainRuleFilter(const RuleSet& rules) : rules_(rules) {
  later_made_by_.resize(rules_.size());
  for (size_t j = 0; j < rules_.size(); ++j) {
    const std::string& find = rules_[j].find;
    if (find.empty()) continue;
    any_find_starts_inside_character_ |= is_continuation(find[0]);
    if (find.size() < kAnchor) {
      short_finds_.push_back(static_cast<std::uint32_t>(j));
    } else {
      by_anchor_[anchor_hash(find.data())].push_back(static_cast<std::uint32_t>(j));
    }
    if (rules_[j].replace.empty()) continue;  // joins text: every later rule may follow
    for (size_t k = j + 1; k < rules_.size(); ++k) {
      if (!rules_[k].find.empty() && could_make(rules_[j].replace, rules_[k].find))
        later_made_by_[j].push_back(static_cast<std::uint32_t>(k));
    }
  }
}

std::vector<bool> PlainRuleFilter::rules_that_occur(std::string_view text) const {
  std::vector<bool> found(rules_.size(), false);
  size_t with_find = 0;
  for (const Rule& rule : rules_) with_find += rule.find.empty() ? 0 : 1;
  if (with_find <= kOneByOne) {
    for (size_t r = 0; r < rules_.size(); ++r) {
      found[r] =
          !rules_[r].find.empty() && find_text(text, rules_[r].find) != std::string_view::npos;
    }
    return found;
  }
  for (const std::uint32_t r : short_finds_) {
    found[r] = find_text(text, rules_[r].find) != std::string_view::npos;
  }
  // The anchors still looked for, as bits; a bit goes once every rule behind it is found.
  std::vector<std::uint64_t> wanted(((size_t{1} << kHashBits) + 63) / 64, 0);
  size_t left = 0;
  for (const auto& [hash, candidates] : by_anchor_) {
    wanted[hash / 64] |= std::uint64_t{1} << (hash % 64);
    left += candidates.size();
  }
  const bool skip_inside = !any_find_starts_inside_character_;
  const char* const data = text.data();
  for (size_t at = 0; left != 0 && at + kAnchor <= text.size(); ++at) {
    if (skip_inside && is_continuation(data[at])) continue;
    const std::uint32_t hash = anchor_hash(data + at);
    if ((wanted[hash / 64] >> (hash % 64) & 1) == 0) continue;
    bool waiting = false;
    for (const std::uint32_t r : by_anchor_.find(hash)->second) {
      if (found[r]) continue;
      if (text.substr(at).starts_with(rules_[r].find)) {
        found[r] = true;
        --left;
      } else {
        waiting = true;
      }
    }
    if (!waiting) wanted[hash / 64] &= ~(std::uint64_t{1} << (hash % 64));
  }
  return found;
}

std::vector<bool> PlainRuleFilter::rules_that_can_apply(std::string_view text) const {
  std::vector<bool> can = rules_that_occur(text);
  for (size_t j = 0; j < rules_.size(); ++j) {
    if (!can[j]) continue;
    if (rules_[j].replace.empty()) {
      for (size_t k = j + 1; k < rules_.size(); ++k) can[k] = !rules_[k].find.empty();
      break;
    }
    for (const std::uint32_t k : later_made_by_[j]) can[k] = true;
  }
  return can;
}

}  // namespace quillmere
