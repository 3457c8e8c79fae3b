// Which plain rules of a rule set can replace anything in a given text, found in one
// shared look through the text however many rules there are.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/rule.h"

namespace quillmere {

// Whether an occurrence of `find` could overlap a copy of `replace` put into the text: one
// holds the other, or an end of one is the start of the other. The filter finds the rules
// this holds for through an index, never pair by pair; this is its definition.
bool could_make(std::string_view replace, std::string_view find);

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
  // The same for rules given by their texts alone (both lists of the same length).
  PlainRuleFilter(const std::vector<std::string_view>& finds,
                  const std::vector<std::string_view>& replaces);

  // One flag per rule, in rule order.
  std::vector<bool> rules_that_can_apply(std::string_view text) const;
  // The same rules as their places, in rule order.
  std::vector<std::uint32_t> applying_rules(std::string_view text) const;

  // The rules after `rule` whose find text could_make says its replace text could make,
  // in rule order; none when its find or its replace text is empty (an empty replace
  // text is taken as making every later rule possible). Always found through the index
  // (a look may find them pair by pair instead, see made_pairwise).
  std::vector<std::uint32_t> later_rules_made_by(std::uint32_t rule) const;

 private:
  // A flag per rule, 64 to a word.
  class Flags;
  Flags rules_that_occur(std::string_view text) const;

  std::string_view find_of(size_t rule) const {
    return std::string_view(finds_).substr(find_start_[rule],
                                           find_start_[rule + 1] - find_start_[rule]);
  }
  std::string_view replace_of(size_t rule) const {
    return std::string_view(replaces_).substr(replace_start_[rule],
                                              replace_start_[rule + 1] - replace_start_[rule]);
  }

  // Marks every rule after `rule` whose find text rule's replace text could make (see
  // could_make): those made_pairwise keeps, or found through the index of find texts.
  struct Marks;
  void mark_made_by(std::uint32_t rule, Marks& marks) const;
  void mark_made_by_index(std::uint32_t rule, Marks& marks) const;
  // The rules after `rule` that could_make says it could make, found pair by pair and kept
  // for every later look, while all that is less work than the index would take (one
  // comparison for each suffix of a find text); nothing past that. A glossary's texts most
  // often have only a few of its rules that apply, the same ones again and again.
  const std::vector<std::uint32_t>* made_pairwise(std::uint32_t rule) const;

  // A place in finds_ and the rule whose find text holds it: the find text from there on.
  struct Suffix {
    std::uint32_t at;
    std::uint32_t rule;
  };
  std::string_view suffix_text(Suffix suffix) const;
  int byte_at(Suffix suffix, size_t depth) const;
  template <typename OnRange>
  void walk(const std::vector<Suffix>& index, std::string_view text, OnRange&& on_range) const;

  // The index of find texts, made the first time a look needs it (most texts make no rule
  // that applies need one, and a glossary's index costs more than its other tables), once
  // for all the threads that look at the same time.
  struct Index {
    std::once_flag made;
    // Every suffix of every find text in byte order, and of them the find texts whole.
    std::vector<Suffix> suffixes;
    std::vector<Suffix> whole_finds;
  };
  const Index& index() const;
  void make_index(Index& index) const;
  struct Pairwise {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> made;
    size_t spent = 0;  // comparisons made so far
  };

  size_t rules_ = 0;
  size_t with_find_ = 0;  // rules whose find text is not empty
  // Every find text one after the other; find_start_[r] is where rule r's begins (its end
  // is find_start_[r + 1]); the replace texts likewise.
  std::string finds_;
  std::vector<size_t> find_start_;
  std::string replaces_;
  std::vector<size_t> replace_start_;
  std::unique_ptr<Index> index_ = std::make_unique<Index>();
  std::unique_ptr<Pairwise> pairwise_ = std::make_unique<Pairwise>();
  bool index_too_large_ = false;  // more find text than the index can address
  // The rules by the hash of their find text's first bytes (up to four), for the shared
  // look, those of hash h at anchored_[anchor_start_[h], anchor_start_[h + 1]) in rule
  // order; rules with shorter find texts than four bytes are looked for one by one.
  unsigned hash_bits_ = 0;
  std::vector<std::uint32_t> anchor_start_;
  std::vector<std::uint32_t> anchored_;
  std::vector<std::uint64_t> anchor_hashes_;  // the hashes that some rule has, as bits
  std::vector<std::uint32_t> anchor_of_;      // each rule's first four bytes, where it has them
  std::vector<std::uint32_t> short_finds_;
  bool any_find_starts_inside_character_ = false;
};

}  // namespace quillmere
