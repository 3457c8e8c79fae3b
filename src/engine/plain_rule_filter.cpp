// Which plain rules can replace anything in a text: one look through the text for all of
// their find texts, then the rules that those could bring about.
#include "engine/plain_rule_filter.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/plain_replace.h"

namespace quillmere {

namespace {

// Up to this many rules each find text is looked for on its own (a fast scan that stops at
// the first occurrence); with more, one shared look goes through the text.
constexpr size_t kOneByOne = 8;
constexpr size_t kAnchor = 4;  // bytes that pick a find text's candidates in the shared look
// The hash table of the shared look has some thousand slots per anchored rule, between
// these sizes, so that its bits stay sparse (a set bit costs a look at the rules behind
// it); rules looked for one by one need none, and a short list is made often.
constexpr unsigned kFewestHashBits = 6;
constexpr unsigned kMostHashBits = 18;

unsigned hash_bits_for(size_t anchored, size_t with_find) {
  unsigned bits = kFewestHashBits;
  if (with_find <= kOneByOne) return bits;
  while (bits < kMostHashBits && (size_t{1} << bits) < anchored * 1024) ++bits;
  return bits;
}

std::uint32_t anchor_at(const char* at) {
  std::uint32_t anchor;
  std::memcpy(&anchor, at, sizeof anchor);
  return anchor;
}

std::uint32_t anchor_hash(std::uint32_t anchor, unsigned bits) {
  return (anchor * 0x9E3779B1u) >> (32 - bits);
}

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Which bytes and which pairs of neighbouring bytes occur in a text: a piece with a byte or
// a pair that does not occur is no part of the text.
class BytePairs {
 public:
  explicit BytePairs(std::string_view text) : pairs_(1 << 16, 0) {
    const char* p = text.data();
    for (size_t i = 0; i + 1 < text.size(); ++i) pairs_[pair_at(p + i)] = 1;
    for (const char c : text) bytes_[static_cast<unsigned char>(c)] = 1;
  }

  bool may_hold(std::string_view piece) const {
    for (size_t i = 0; i < piece.size(); ++i) {
      if (bytes_[static_cast<unsigned char>(piece[i])] == 0) return false;
      if (i + 1 < piece.size() && pairs_[pair_at(piece.data() + i)] == 0) return false;
    }
    return true;
  }

 private:
  // The two bytes at p as one number (in whatever order the machine loads them).
  static unsigned pair_at(const char* p) {
    std::uint16_t pair;
    std::memcpy(&pair, p, sizeof pair);
    return pair;
  }

  std::vector<unsigned char> pairs_;
  unsigned char bytes_[256] = {};
};

// Whether `find`, which does not occur in the text, could occur once the rules whose
// replace texts are `inserted` have applied (none of them empty). The text then is a row
// of stretches, each a part of the text as it was or a part of one inserted replace text,
// and no two parts of the text are neighbours (an inserted text always lies between
// them). So an occurrence of `find` is cut into such parts: it could occur only if it can
// be cut into pieces, each held by an inserted text or (by its bytes and pairs) possibly
// by the text, at least one of them inserted and no two from the text side by side.
bool could_be_formed(std::string_view find, const std::vector<std::string_view>& inserted,
                     const BytePairs& text) {
  // How find[0, i) can be cut, as bits of reach[i], by what its last piece is.
  constexpr unsigned char kStart = 1;           // nothing yet (i = 0)
  constexpr unsigned char kInserted = 2;        // an inserted piece
  constexpr unsigned char kTextAlone = 4;       // a piece of the text, the only piece so far
  constexpr unsigned char kTextAfterInsert = 8;  // a piece of the text after an inserted one
  const size_t n = find.size();
  if (n == 0 || n > 4096) return true;  // no such find text is asked about
  std::vector<unsigned char> reach(n + 1, 0);
  reach[0] = kStart;
  for (size_t a = 0; a < n; ++a) {
    if (reach[a] == 0) continue;
    for (size_t b = a + 1; b <= n; ++b) {
      const std::string_view piece = find.substr(a, b - a);
      if (std::any_of(inserted.begin(), inserted.end(), [&](std::string_view r) {
            return r.find(piece) != std::string_view::npos;
          }))
        reach[b] |= kInserted;
      if ((reach[a] & (kStart | kInserted)) != 0 && text.may_hold(piece)) {
        if (reach[a] & kStart) reach[b] |= kTextAlone;
        if (reach[a] & kInserted) reach[b] |= kTextAfterInsert;
      }
    }
  }
  return (reach[n] & (kInserted | kTextAfterInsert)) != 0;
}

// The first eight bytes of a piece as one number whose order is the pieces' byte order
// (a piece shorter than eight bytes is filled with zero bytes, which sorts it first).
std::uint64_t leading_key(std::string_view piece) {
  std::uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i)
    key = key << 8 | (i < piece.size() ? static_cast<unsigned char>(piece[i]) : 0u);
  return key;
}


// Sorts each run of items, [start[k], start[k + 1]), on up to `threads` threads that take
// the runs one after the other. A thread that cannot be started leaves its work to the
// others.
template <typename T, typename Less>
void sort_runs_on_threads(std::vector<T>& items, const std::vector<size_t>& start, Less less,
                          unsigned threads) {
  const size_t runs = start.size() - 1;
  std::atomic<size_t> taken{0};
  const auto work = [&] {
    for (size_t k; (k = taken.fetch_add(1, std::memory_order_relaxed)) < runs;) {
      if (start[k + 1] - start[k] > 1)
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(start[k]),
                  items.begin() + static_cast<std::ptrdiff_t>(start[k + 1]), less);
    }
  };
  std::vector<std::thread> started;
  for (unsigned k = 1; k < threads; ++k) {
    try {
      started.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& thread : started) thread.join();
}

}  // namespace

bool could_make(std::string_view replace, std::string_view find) {
  if (find.find(replace) != std::string_view::npos) return true;
  if (replace.find(find) != std::string_view::npos) return true;
  const size_t shorter = std::min(replace.size(), find.size());
  for (size_t s = 1; s < shorter; ++s) {
    // The first bytes are compared before the rest, which rarely needs comparing.
    if (replace[replace.size() - s] == find[0] && replace.ends_with(find.substr(0, s)))
      return true;
    if (find[find.size() - s] == replace[0] && find.ends_with(replace.substr(0, s))) return true;
  }
  return false;
}

namespace {

std::vector<std::string_view> finds_of(const RuleSet& rules) {
  std::vector<std::string_view> finds;
  finds.reserve(rules.size());
  for (const Rule& rule : rules) finds.push_back(rule.find);
  return finds;
}

std::vector<std::string_view> replaces_of(const RuleSet& rules) {
  std::vector<std::string_view> replaces;
  replaces.reserve(rules.size());
  for (const Rule& rule : rules) replaces.push_back(rule.replace);
  return replaces;
}

}  // namespace

PlainRuleFilter::PlainRuleFilter(const RuleSet& rules)
    : PlainRuleFilter(finds_of(rules), replaces_of(rules)) {}

PlainRuleFilter::PlainRuleFilter(const std::vector<std::string_view>& finds,
                                 const std::vector<std::string_view>& replaces)
    : rules_(finds.size()) {
  anchor_of_.resize(rules_, 0);
  size_t total = 0;
  size_t total_replace = 0;
  for (size_t j = 0; j < rules_; ++j) {
    total += finds[j].size();
    total_replace += replaces[j].size();
  }
  finds_.reserve(total);
  find_start_.reserve(rules_ + 1);
  replaces_.reserve(total_replace);
  replace_start_.reserve(rules_ + 1);
  for (size_t j = 0; j < rules_; ++j) {
    const std::string_view find = finds[j];
    find_start_.push_back(finds_.size());
    finds_ += find;
    replace_start_.push_back(replaces_.size());
    replaces_ += replaces[j];
    if (find.empty()) continue;
    ++with_find_;
    any_find_starts_inside_character_ |= is_continuation(find[0]);
    if (find.size() < kAnchor) {
      short_finds_.push_back(static_cast<std::uint32_t>(j));
    } else {
      anchor_of_[j] = anchor_at(find.data());
      anchored_.push_back(static_cast<std::uint32_t>(j));
    }
  }
  find_start_.push_back(finds_.size());
  replace_start_.push_back(replaces_.size());
  hash_bits_ = hash_bits_for(anchored_.size(), with_find_);
  std::vector<std::uint32_t> hash_of;  // of each anchored rule, in rule order
  hash_of.reserve(anchored_.size());
  for (const std::uint32_t j : anchored_) hash_of.push_back(anchor_hash(anchor_of_[j], hash_bits_));
  // The anchored rules grouped by hash, each group in rule order (a counting sort).
  const size_t slots = size_t{1} << hash_bits_;
  anchor_start_.assign(slots + 1, 0);
  anchor_hashes_.assign((slots + 63) / 64, 0);
  for (const std::uint32_t hash : hash_of) {
    ++anchor_start_[hash + 1];
    anchor_hashes_[hash / 64] |= std::uint64_t{1} << (hash % 64);
  }
  for (size_t h = 0; h < slots; ++h) anchor_start_[h + 1] += anchor_start_[h];
  {
    std::vector<std::uint32_t> grouped(anchored_.size());
    std::vector<std::uint32_t> place(anchor_start_.begin(), anchor_start_.end() - 1);
    for (size_t k = 0; k < anchored_.size(); ++k) grouped[place[hash_of[k]]++] = anchored_[k];
    anchored_ = std::move(grouped);
  }
  if (total >= std::numeric_limits<std::uint32_t>::max() ||
      rules_ >= std::numeric_limits<std::uint32_t>::max()) {
    index_too_large_ = true;
  }
}

const PlainRuleFilter::Index& PlainRuleFilter::index() const {
  std::call_once(index_->made, [this] { make_index(*index_); });
  return *index_;
}

void PlainRuleFilter::make_index(Index& index) const {
  if (index_too_large_) return;
  // The index of find texts: every suffix of every find text, sorted. Which later find
  // texts a replace text could make is then a few walks down that order (mark_made_by),
  // where comparing every pair of rules would cost the square of their number.
  struct Keyed {
    std::uint64_t key;
    Suffix suffix;
  };
  // Most comparisons are settled by the first eight bytes, without reading the texts; with
  // those equal, a suffix of at most eight bytes is the other's start, and the shorter one
  // comes first.
  const auto less = [this](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    const std::string_view x = suffix_text(a.suffix);
    const std::string_view y = suffix_text(b.suffix);
    if (std::min(x.size(), y.size()) <= 8) return x.size() < y.size();
    return x.substr(8) < y.substr(8);
  };
  std::vector<Keyed> keyed(finds_.size());
  constexpr size_t kRuns = size_t{1} << 16;
  if (keyed.size() < kRuns / 16) {
    // A few rules' suffixes: one sort costs less than the table of runs below.
    size_t k = 0;
    for (std::uint32_t r = 0; r < rules_; ++r) {
      for (size_t at = find_start_[r]; at < find_start_[r + 1]; ++at) {
        const Suffix suffix{static_cast<std::uint32_t>(at), r};
        keyed[k++] = {leading_key(suffix_text(suffix)), suffix};
      }
    }
    std::sort(keyed.begin(), keyed.end(), less);
  } else {
    // The suffixes are put in order of their first two bytes (a counting sort), and the
    // suffixes of each two first bytes are then sorted on their own, a glossary's million
    // of them on several threads.
    const auto top = [](std::uint64_t key) { return static_cast<size_t>(key >> 48); };
    std::vector<size_t> start(kRuns + 1, 0);
    for (std::uint32_t r = 0; r < rules_; ++r) {
      for (size_t at = find_start_[r]; at < find_start_[r + 1]; ++at)
        ++start[top(leading_key(suffix_text({static_cast<std::uint32_t>(at), r}))) + 1];
    }
    for (size_t k = 0; k < kRuns; ++k) start[k + 1] += start[k];
    {
      std::vector<size_t> next(start.begin(), start.end() - 1);
      for (std::uint32_t r = 0; r < rules_; ++r) {
        for (size_t at = find_start_[r]; at < find_start_[r + 1]; ++at) {
          const Suffix suffix{static_cast<std::uint32_t>(at), r};
          const std::uint64_t key = leading_key(suffix_text(suffix));
          keyed[next[top(key)]++] = {key, suffix};
        }
      }
    }
    const unsigned threads = keyed.size() < kRuns
                                 ? 1u
                                 : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    sort_runs_on_threads(keyed, start, less, threads);
  }
  index.suffixes.reserve(keyed.size());
  index.whole_finds.reserve(with_find_);
  for (const Keyed& k : keyed) {
    index.suffixes.push_back(k.suffix);
    if (k.suffix.at == find_start_[k.suffix.rule]) index.whole_finds.push_back(k.suffix);
  }
}

std::string_view PlainRuleFilter::suffix_text(Suffix suffix) const {
  return std::string_view(finds_).substr(suffix.at, find_start_[suffix.rule + 1] - suffix.at);
}

// The byte `depth` bytes into a suffix, or -1 past its end.
int PlainRuleFilter::byte_at(Suffix suffix, size_t depth) const {
  const size_t at = suffix.at + depth;
  return at < find_start_[suffix.rule + 1] ? static_cast<unsigned char>(finds_[at]) : -1;
}

// Walks `text` down a sorted index of suffixes: calls on_range(from, to) for the suffixes
// that are the text's first d bytes exactly (d from 1 on), and at the end for those that
// start with the whole text.
template <typename OnRange>
void PlainRuleFilter::walk(const std::vector<Suffix>& index, std::string_view text,
                           OnRange&& on_range) const {
  size_t lo = 0;
  size_t hi = index.size();
  const auto point = [&](size_t from, size_t to, auto&& before) {
    return static_cast<size_t>(
        std::partition_point(index.begin() + static_cast<std::ptrdiff_t>(from),
                             index.begin() + static_cast<std::ptrdiff_t>(to), before) -
        index.begin());
  };
  for (size_t depth = 0;; ++depth) {
    // Within [lo, hi) every suffix starts with text[0, depth): the ones that end there
    // come first.
    if (depth > 0) {
      const size_t ended = point(lo, hi, [&](Suffix s) { return byte_at(s, depth) < 0; });
      on_range(lo, ended);
      lo = ended;
    }
    if (lo == hi) return;
    if (depth == text.size()) {
      on_range(lo, hi);
      return;
    }
    const int c = static_cast<unsigned char>(text[depth]);
    lo = point(lo, hi, [&](Suffix s) { return byte_at(s, depth) < c; });
    hi = point(lo, hi, [&](Suffix s) { return byte_at(s, depth) <= c; });
  }
}

// A flag per rule, 64 to a word, so that a look can go past the rules without one.
class PlainRuleFilter::Flags {
 public:
  explicit Flags(size_t rules) : words_((rules + 63) / 64, 0) {}
  bool operator[](size_t rule) const { return (words_[rule / 64] >> (rule % 64) & 1) != 0; }
  void set(size_t rule) { words_[rule / 64] |= std::uint64_t{1} << (rule % 64); }
  // The first rule at or after `from` flagged here or in `other`, or `end`.
  size_t next_in_either(const Flags& other, size_t from, size_t end) const {
    for (size_t word = from / 64; word < words_.size(); ++word) {
      std::uint64_t bits = words_[word] | other.words_[word];
      if (word == from / 64) bits &= ~std::uint64_t{0} << (from % 64);
      if (bits != 0) return std::min(end, word * 64 + static_cast<size_t>(std::countr_zero(bits)));
    }
    return end;
  }

 private:
  std::vector<std::uint64_t> words_;
};

// The rules marked so far in one look at a text. Rules come in rule order, so the places
// of an index that an earlier rule marked need no look from a later one: what they hold
// after the earlier rule is marked, and what they hold before it comes before the later
// rule too. A long range of places is therefore gone through once, whichever rules name it.
struct PlainRuleFilter::Marks {
  explicit Marks(size_t rules) : overlapped(rules) {}

  Flags overlapped;
  // For each index, once a long range of it was marked: next[i], the first place at or
  // after i not gone through yet, as a chain that gets shorter as it is followed.
  std::vector<std::uint32_t> next[2];
};

void PlainRuleFilter::mark_made_by(std::uint32_t rule, Marks& marks) const {
  Flags& overlapped = marks.overlapped;
  const std::string_view replace = replace_of(rule);
  if (replace.empty() || find_of(rule).empty()) return;
  if (index_too_large_) {
    for (size_t k = rule + 1; k < rules_; ++k)
      if (!find_of(k).empty()) overlapped.set(k);
    return;
  }
  if (const std::vector<std::uint32_t>* made = made_pairwise(rule)) {
    for (const std::uint32_t k : *made) overlapped.set(k);
    return;
  }
  mark_made_by_index(rule, marks);
}

const std::vector<std::uint32_t>* PlainRuleFilter::made_pairwise(std::uint32_t rule) const {
  Pairwise& pairwise = *pairwise_;
  const std::lock_guard lock(pairwise.mutex);
  if (const auto kept = pairwise.made.find(rule); kept != pairwise.made.end()) return &kept->second;
  const size_t cost = rules_ - rule - 1;
  if (pairwise.spent + cost > finds_.size()) return nullptr;
  pairwise.spent += cost;
  const std::string_view replace = replace_of(rule);
  std::vector<std::uint32_t> made;
  for (size_t k = rule + 1; k < rules_; ++k) {
    const std::string_view find = find_of(k);
    if (!find.empty() && could_make(replace, find)) made.push_back(static_cast<std::uint32_t>(k));
  }
  // The map's elements stay where they are as it grows: other threads read them unlocked.
  return &pairwise.made.emplace(rule, std::move(made)).first->second;
}

void PlainRuleFilter::mark_made_by_index(std::uint32_t rule, Marks& marks) const {
  Flags& overlapped = marks.overlapped;
  const std::string_view replace = replace_of(rule);
  const Index& made = index();
  const auto marking = [&](const std::vector<Suffix>& index, std::vector<std::uint32_t>& next) {
    return [&](size_t from, size_t to) {
      constexpr size_t kShortRange = 64;  // gone through at once, without keeping track
      if (to - from < kShortRange) {
        for (size_t i = from; i < to; ++i)
          if (index[i].rule > rule) overlapped.set(index[i].rule);
        return;
      }
      if (next.empty()) {
        next.resize(index.size() + 1);
        for (size_t i = 0; i < next.size(); ++i) next[i] = static_cast<std::uint32_t>(i);
      }
      const auto first_left = [&](std::uint32_t at) {
        std::uint32_t end = at;
        while (next[end] != end) end = next[end];
        while (next[at] != end) at = std::exchange(next[at], end);
        return end;
      };
      for (std::uint32_t i = first_left(static_cast<std::uint32_t>(from)); i < to;
           i = first_left(i + 1)) {
        if (index[i].rule > rule) overlapped.set(index[i].rule);
        next[i] = i + 1;
      }
    };
  };
  // A find text that holds the replace text, or whose end is the replace text's start
  // (or that is its start): suffixes of find texts that start with the replace text or
  // are its first bytes.
  walk(made.suffixes, replace, marking(made.suffixes, marks.next[0]));
  // A find text that the replace text holds, or whose start is the replace text's end:
  // whole find texts that are the first bytes of one of the replace text's suffixes, or
  // that start with one.
  for (size_t from = 0; from < replace.size(); ++from)
    walk(made.whole_finds, replace.substr(from), marking(made.whole_finds, marks.next[1]));
}

std::vector<std::uint32_t> PlainRuleFilter::later_rules_made_by(std::uint32_t rule) const {
  Marks marks(rules_);
  if (!replace_of(rule).empty() && !find_of(rule).empty() && !index_too_large_)
    mark_made_by_index(rule, marks);
  std::vector<std::uint32_t> later;
  for (std::uint32_t k = 0; k < rules_; ++k)
    if (marks.overlapped[k]) later.push_back(k);
  return later;
}

PlainRuleFilter::Flags PlainRuleFilter::rules_that_occur(std::string_view text) const {
  Flags found(rules_);
  if (with_find_ <= kOneByOne) {
    for (size_t r = 0; r < rules_; ++r) {
      if (!find_of(r).empty() && find_text(text, find_of(r)) != std::string_view::npos)
        found.set(r);
    }
    return found;
  }
  for (const std::uint32_t r : short_finds_) {
    if (find_text(text, find_of(r)) != std::string_view::npos) found.set(r);
  }
  // The anchors still looked for, as bits; a bit goes once every rule behind it is found.
  std::vector<std::uint64_t> wanted = anchor_hashes_;
  size_t left = anchored_.size();
  const bool skip_inside = !any_find_starts_inside_character_;
  const char* const data = text.data();
  for (size_t at = 0; left != 0 && at + kAnchor <= text.size(); ++at) {
    if (skip_inside && is_continuation(data[at])) continue;
    const std::uint32_t anchor = anchor_at(data + at);
    const std::uint32_t hash = anchor_hash(anchor, hash_bits_);
    if ((wanted[hash / 64] >> (hash % 64) & 1) == 0) continue;
    bool waiting = false;
    for (std::uint32_t k = anchor_start_[hash]; k < anchor_start_[hash + 1]; ++k) {
      const std::uint32_t r = anchored_[k];
      if (found[r]) continue;
      // Most candidates behind a hash have other first bytes: they cost no comparison.
      if (anchor_of_[r] == anchor && text.substr(at).starts_with(find_of(r))) {
        found.set(r);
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
  std::vector<bool> can(rules_, false);
  for (const std::uint32_t rule : applying_rules(text)) can[rule] = true;
  return can;
}

std::vector<std::uint32_t> PlainRuleFilter::applying_rules(std::string_view text) const {
  const Flags occur = rules_that_occur(text);
  // A rule that does not occur but overlaps the replace text of one that can apply is
  // looked at more closely: whether its find text could be put together from the inserted
  // texts and the text around them. That costs a look at the text's bytes (once) and a
  // few comparisons for each piece; past this many it is taken as able to apply.
  constexpr size_t kFormBudget = 1 << 16;
  Marks marks(rules_);
  const Flags& overlapped = marks.overlapped;
  std::vector<std::string_view> inserted;
  std::optional<BytePairs> pairs;
  std::vector<std::uint32_t> applying;
  // Only the rules that occur or that an earlier one marked are looked at: a glossary's
  // other rules cost a bit each.
  for (size_t j = occur.next_in_either(overlapped, 0, rules_); j < rules_;
       j = occur.next_in_either(overlapped, j + 1, rules_)) {
    if (!occur[j]) {
      const std::string_view find = find_of(j);
      if (find.size() * find.size() * (inserted.size() + 1) <= kFormBudget) {
        if (!pairs) pairs.emplace(text);
        if (!could_be_formed(find, inserted, *pairs)) continue;
      }
    }
    applying.push_back(static_cast<std::uint32_t>(j));
    if (replace_of(j).empty()) {
      for (size_t k = j + 1; k < rules_; ++k)
        if (!find_of(k).empty()) applying.push_back(static_cast<std::uint32_t>(k));
      break;
    }
    inserted.push_back(replace_of(j));
    mark_made_by(static_cast<std::uint32_t>(j), marks);
  }
  return applying;
}

}  // namespace quillmere
