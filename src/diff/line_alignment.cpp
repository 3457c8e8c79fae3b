// Line alignment: which lines of before stand against which lines of after. Exact
// alignments (longest common subsequences) of bounded windows of lines, and a
// nearest-agreement look-ahead where those give up or find no agreement.
#include "diff/line_alignment.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "diff/common_prefix.h"
#include "text/unicode_white_space.h"
#include "text/utf8_decode.h"

namespace quillmere {
namespace {

// One line of a text, by its place: [begin, end) is its text, `next` where the following
// line starts (end + 1 after a line break, end at the end of the text).
struct LineRecord {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
  std::size_t hash = 0;  // of the text and whether a line break ends it
  bool blank = false;    // nothing but white space, or empty

  bool has_break() const { return next > end; }
};

bool is_blank(std::string_view line) {
  for (std::size_t at = 0; at < line.size();) {
    const std::optional<Utf8CodePoint> code_point = decode_utf8_at(line, at);
    if (!code_point || !is_unicode_white_space(code_point->value)) return false;
    at += code_point->length;
  }
  return true;
}

// Number of line breaks in text.
std::size_t count_breaks(std::string_view text) {
  std::size_t count = 0;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (at < end) {
    const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    if (found == nullptr) break;
    ++count;
    at = static_cast<const char*>(found) + 1;
  }
  return count;
}

std::size_t count_lines(std::string_view text) {
  return count_breaks(text) + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// The lines of one text from a cursor on. The lines ahead of the cursor that have been
// looked at are kept, so that each line is read and hashed once however often the
// look-ahead passes over it.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ == text_.size(); }
  std::size_t pos() const { return pos_; }
  std::size_t number() const { return number_; }  // of the line at the cursor, 1-based
  std::string_view rest() const { return text_.substr(pos_); }
  std::string_view text() const { return text_; }
  std::string_view text_of(const LineRecord& line) const {
    return text_.substr(line.begin, line.end - line.begin);
  }

  // The line `k` lines on from the cursor, or nothing when the text ends before it. The
  // record stays valid until the cursor moves past it.
  const LineRecord* ahead(std::size_t k) {
    while (lines_.size() <= k) {
      if (read_to_ == text_.size()) return nullptr;
      lines_.push_back(read_line(read_to_));
      read_to_ = lines_.back().next;
    }
    return &lines_[k];
  }

  // A line `ahead` has reached already.
  const LineRecord& known(std::size_t k) const { return lines_[k]; }

  // Moves past `count` lines, which must be there.
  void advance(std::size_t count) {
    for (; count > 0; --count) {
      const LineRecord* line = ahead(0);
      if (line == nullptr) return;
      pos_ = line->next;
      lines_.pop_front();
      ++number_;
    }
  }

  // Moves to `pos`, the start of a line `lines` lines on.
  void skip_to(std::size_t pos, std::size_t lines) {
    pos_ = pos;
    number_ += lines;
    while (!lines_.empty() && lines_.front().begin < pos) lines_.pop_front();
    if (lines_.empty()) read_to_ = pos;
  }

 private:
  LineRecord read_line(std::size_t begin) const {
    LineRecord line;
    line.begin = begin;
    const std::size_t found = text_.find('\n', begin);
    line.end = found == std::string_view::npos ? text_.size() : found;
    line.next = found == std::string_view::npos ? text_.size() : found + 1;
    const std::string_view text = text_of(line);
    const std::size_t text_hash = std::hash<std::string_view>{}(text);
    line.hash = text_hash * 2 + (line.has_break() ? 1 : 0);
    line.blank = is_blank(text);
    return line;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t number_ = 1;
  std::deque<LineRecord> lines_;  // the lines from the cursor on that have been read
  std::size_t read_to_ = 0;       // where the first line not in lines_ starts
};

bool same_line(const LineCursor& x_side, const LineRecord& x, const LineCursor& y_side,
               const LineRecord& y) {
  return x.hash == y.hash && x.has_break() == y.has_break() &&
         x_side.text_of(x) == y_side.text_of(y);
}

// Moves both cursors past the lines on which they agree, found by comparing the bytes of
// the rest of both texts.
void skip_equal_lines(LineCursor& before, LineCursor& after) {
  const std::string_view x = before.rest();
  const std::string_view y = after.rest();
  const std::size_t common = common_prefix_length(x, y);
  if (common == x.size() && common == y.size()) {
    const std::size_t lines = count_lines(x);
    before.skip_to(before.text().size(), lines);
    after.skip_to(after.text().size(), lines);
    return;
  }
  if (common == 0) return;
  // Only whole lines with their line breaks agree: the last line break both share ends
  // them. (A last line without a break never agrees with a line that has one.)
  const std::size_t last_break = x.rfind('\n', common - 1);
  if (last_break == std::string_view::npos) return;
  const std::size_t length = last_break + 1;
  const std::size_t lines = count_breaks(x.substr(0, length));
  before.skip_to(before.pos() + length, lines);
  after.skip_to(after.pos() + length, lines);
}

// Where the two sides agree again: `skip_before` lines on in before, `skip_after` in after.
struct Resync {
  std::size_t skip_before;
  std::size_t skip_after;

  std::size_t total() const { return skip_before + skip_after; }
  // The smallest total skip wins; among equal totals the most even one, so that a run of
  // lines replaced one for one is taken as such, not as lines removed and others added.
  bool better_than(const Resync& other) const {
    if (total() != other.total()) return total() < other.total();
    const std::size_t longer = std::max(skip_before, skip_after);
    const std::size_t other_longer = std::max(other.skip_before, other.skip_after);
    if (longer != other_longer) return longer < other_longer;
    return skip_before < other.skip_before;
  }
};

// The nearest point within kLineResyncReach lines on each side at which the lines of both
// sides agree, both cursors standing on lines that differ. (Where none is, the stretch
// goes on line by line; so the ends of both texts need not count as such a point.) A blank
// line is common and says little about where the texts meet again, so agreement on one
// only counts when the lines after it agree as well (or both texts end after it);
// otherwise the blank lines of a long stretch of changed text would split it at random
// places.
std::optional<Resync> find_resync(LineCursor& before, LineCursor& after) {
  // One line more than the reach is read, for the line after a blank line.
  std::size_t before_lines = 0;
  while (before_lines <= kLineResyncReach && before.ahead(before_lines)) ++before_lines;
  std::size_t after_lines = 0;
  while (after_lines <= kLineResyncReach && after.ahead(after_lines)) ++after_lines;

  std::vector<std::pair<std::size_t, std::size_t>> after_by_hash;  // (hash, line), sorted
  after_by_hash.reserve(std::min(after_lines, kLineResyncReach));
  for (std::size_t j = 0; j < std::min(after_lines, kLineResyncReach); ++j) {
    after_by_hash.emplace_back(after.known(j).hash, j);
  }
  std::sort(after_by_hash.begin(), after_by_hash.end());

  const auto followed_by_agreement = [&](std::size_t i, std::size_t j) {
    const LineRecord* next_before = before.ahead(i + 1);
    const LineRecord* next_after = after.ahead(j + 1);
    if (next_before == nullptr || next_after == nullptr) return next_before == next_after;
    return same_line(before, *next_before, after, *next_after);
  };

  std::optional<Resync> best;
  for (std::size_t i = 0; i < std::min(before_lines, kLineResyncReach); ++i) {
    if (best && i > best->total()) break;
    const LineRecord& line = before.known(i);
    auto candidate = std::lower_bound(after_by_hash.begin(), after_by_hash.end(),
                                      std::make_pair(line.hash, std::size_t{0}));
    for (; candidate != after_by_hash.end() && candidate->first == line.hash; ++candidate) {
      const Resync resync{i, candidate->second};
      // The lines of after come in increasing order: the first that agrees is the best
      // for this line of before, and once one is no better than `best` none is.
      if (best && !resync.better_than(*best)) break;
      if (!same_line(before, line, after, after.known(resync.skip_after))) continue;
      if (line.blank && !followed_by_agreement(resync.skip_before, resync.skip_after)) continue;
      best = resync;
      break;
    }
  }
  return best;
}

// A run of lines on which both sides agree, by its place in a window: `before` and `after`
// lines on from the cursors.
struct CommonRun {
  std::size_t before;
  std::size_t after;
  std::size_t length;
};

// The runs of agreeing lines of a longest common subsequence of the first `n` lines ahead
// of `before` and the first `m` ahead of `after` (which must have been read), in order, by
// the O(ND) greedy algorithm on the lines' hashes (with the texts compared where they
// agree). Nothing when that takes more than `max_edits` lines removed and inserted.
//
// Where both a removal and an insertion reach a diagonal equally far, the removal is
// taken: the stretch before comes out with its lines removed ahead of those inserted, so
// that a line replaced by another next to lines that agree stays a pair.
std::optional<std::vector<CommonRun>> common_runs(const LineCursor& before, std::size_t n,
                                                  const LineCursor& after, std::size_t m,
                                                  std::size_t max_edits) {
  using Index = std::ptrdiff_t;
  const Index before_count = static_cast<Index>(n);
  const Index after_count = static_cast<Index>(m);
  std::vector<std::size_t> before_hashes(n);
  std::vector<std::size_t> after_hashes(m);
  for (std::size_t i = 0; i < n; ++i) before_hashes[i] = before.known(i).hash;
  for (std::size_t j = 0; j < m; ++j) after_hashes[j] = after.known(j).hash;
  const auto agree = [&](Index x, Index y) {
    const auto i = static_cast<std::size_t>(x);
    const auto j = static_cast<std::size_t>(y);
    return before_hashes[i] == after_hashes[j] &&
           same_line(before, before.known(i), after, after.known(j));
  };

  // furthest[d * d + d + k]: the furthest place in before reached on diagonal k (place in
  // before less place in after) with d lines removed and inserted, or kUnreached.
  constexpr Index kUnreached = -1;
  std::vector<std::int32_t> furthest;  // windows are far shorter than 2^31 lines
  const auto reached = [&](Index d, Index k) -> Index {
    if (d < 0 || k < -d || k > d) return kUnreached;
    return furthest[static_cast<std::size_t>(d * d + d + k)];
  };
  // How diagonal k is reached with d edits from the places reached with d - 1: the place
  // in before where the edit leaves it, and whether the edit is a removal.
  struct Step {
    Index from_diagonal;
    Index x;
  };
  const auto step_to = [&](Index d, Index k) -> std::optional<Step> {
    const Index above = reached(d - 1, k + 1);  // a line of after inserted
    const Index left = reached(d - 1, k - 1);   // a line of before removed
    const bool can_insert = above != kUnreached && above - k <= after_count;
    const bool can_remove = left != kUnreached && left + 1 <= before_count;
    if (can_remove && (!can_insert || left + 1 >= above)) return Step{k - 1, left + 1};
    if (can_insert) return Step{k + 1, above};
    return std::nullopt;
  };

  for (Index d = 0; d <= static_cast<Index>(max_edits); ++d) {
    const std::size_t base = furthest.size();
    furthest.resize(base + static_cast<std::size_t>(2 * d + 1), std::int32_t{kUnreached});
    for (Index k = -d; k <= d; k += 2) {
      Index x = 0;
      if (d > 0) {
        const std::optional<Step> step = step_to(d, k);
        if (!step) continue;
        x = step->x;
      }
      Index y = x - k;
      while (x < before_count && y < after_count && agree(x, y)) {
        ++x;
        ++y;
      }
      furthest[base + static_cast<std::size_t>(d + k)] = static_cast<std::int32_t>(x);
      if (x < before_count || y < after_count) continue;

      // Both ends reached: the runs, gathered backwards along the path.
      std::vector<CommonRun> runs;
      for (Index edits = d; edits > 0; --edits) {
        const Index diagonal = x - y;
        const Step step = *step_to(edits, diagonal);
        const Index run_x = step.x;
        const Index run_y = step.x - diagonal;
        if (x > run_x) {
          runs.push_back({static_cast<std::size_t>(run_x), static_cast<std::size_t>(run_y),
                          static_cast<std::size_t>(x - run_x)});
        }
        x = reached(edits - 1, step.from_diagonal);
        y = x - step.from_diagonal;
      }
      if (x > 0) runs.push_back({0, 0, static_cast<std::size_t>(x)});
      std::reverse(runs.begin(), runs.end());
      return runs;
    }
  }
  return std::nullopt;
}

// The agreement points of the stretches ahead, from exact alignments of windows of lines,
// for one run of changed_lines.
class LineAligner {
 public:
  // Where the sides agree again after the lines the cursors stand on, which differ.
  std::optional<Resync> next_agreement(LineCursor& before, LineCursor& after) {
    if (!plan_.empty() && plan_.front().before_line == before.number() &&
        plan_.front().after_line == after.number()) {
      const Resync resync = plan_.front().resync;
      plan_.pop_front();
      return resync;
    }
    plan_.clear();
    if (before.number() >= look_ahead_before_until_ || after.number() >= look_ahead_after_until_) {
      Outcome outcome = Outcome::too_many_edits;
      if (before.number() >= narrow_before_until_ || after.number() >= narrow_after_until_) {
        outcome = plan_window(before, after, kLineDiffWindow);
        // Too many differences: a window small enough that its alignment always ends
        // within the bound on edits is used for a while.
        if (outcome == Outcome::too_many_edits) {
          narrow_before_until_ = before.number() + kLineDiffWindow;
          narrow_after_until_ = after.number() + kLineDiffWindow;
        }
      }
      if (outcome == Outcome::too_many_edits) {
        static_assert(2 * kNarrowWindow <= kLineDiffMaxEdits);
        outcome = plan_window(before, after, kNarrowWindow);
      }
      if (outcome == Outcome::planned) return next_agreement(before, after);
      // No agreement in the window: the look-ahead takes over for as far as it reaches
      // before a window is tried again.
      look_ahead_before_until_ = before.number() + kLineResyncReach;
      look_ahead_after_until_ = after.number() + kLineResyncReach;
    }
    return find_resync(before, after);
  }

 private:
  // One stretch ahead: it starts at these line numbers.
  struct Planned {
    std::size_t before_line;
    std::size_t after_line;
    Resync resync;
  };

  static constexpr std::size_t kNarrowWindow = kLineDiffWindow / 8;

  enum class Outcome { planned, no_agreement, too_many_edits };

  // Aligns the `window` lines ahead of the cursors on each side into stretches.
  Outcome plan_window(LineCursor& before, LineCursor& after, std::size_t window) {
    std::size_t n = 0;
    while (n < window && before.ahead(n)) ++n;
    std::size_t m = 0;
    while (m < window && after.ahead(m)) ++m;
    // A side whose text goes on beyond the window: its last lines may align otherwise.
    const bool before_cut = before.ahead(n) != nullptr;
    const bool after_cut = after.ahead(m) != nullptr;
    const std::optional<std::vector<CommonRun>> runs =
        common_runs(before, n, after, m, kLineDiffMaxEdits);
    if (!runs) return Outcome::too_many_edits;

    std::size_t from_before = 0;  // where the stretch being planned starts in the window
    std::size_t from_after = 0;
    for (const CommonRun& run : *runs) {
      // A single blank line that agrees says little about where the texts meet again:
      // a long stretch of changed text has blank lines of its own, and splitting it at
      // each would scatter it. So it ends no stretch unless both texts end after it; the
      // stretch goes on over it (and shows it, unmarked, among its lines).
      const bool ends_both =
          !before_cut && !after_cut && run.before + run.length == n && run.after + run.length == m;
      if (run.length == 1 && before.known(run.before).blank && !ends_both) continue;
      const bool settled =
          !(before_cut && run.before > n / 4 * 3) && !(after_cut && run.after > m / 4 * 3);
      // The first stretch is taken even without a settled end: it is the best known.
      if (!settled && !plan_.empty()) break;
      plan_.push_back({before.number() + from_before,
                       after.number() + from_after,
                       {run.before - from_before, run.after - from_after}});
      if (!settled) break;
      from_before = run.before + run.length;
      from_after = run.after + run.length;
    }
    return plan_.empty() ? Outcome::no_agreement : Outcome::planned;
  }

  std::deque<Planned> plan_;
  // Line numbers before which the look-ahead is used instead of windows, and before which
  // only narrow windows are.
  std::size_t look_ahead_before_until_ = 0;
  std::size_t look_ahead_after_until_ = 0;
  std::size_t narrow_before_until_ = 0;
  std::size_t narrow_after_until_ = 0;
};

}  // namespace

// The two cursors and the aligner of one run of changed_lines.
struct LineAlignment::State {
  LineCursor before;
  LineCursor after;
  LineAligner aligner;
};

LineAlignment::LineAlignment(std::string_view before, std::string_view after)
    : state_(std::make_unique<State>(State{LineCursor(before), LineCursor(after), {}})) {}

LineAlignment::~LineAlignment() = default;

bool LineAlignment::skip_agreeing_lines() {
  skip_equal_lines(state_->before, state_->after);
  return !(state_->before.at_end() && state_->after.at_end());
}

AlignedStretch LineAlignment::next_stretch(std::size_t room) {
  LineCursor& before = state_->before;
  LineCursor& after = state_->after;
  LineAligner& aligner = state_->aligner;
  AlignedStretch stretch;
  stretch.before_first = before.number();
  stretch.after_first = after.number();
  const std::size_t before_begin = before.pos();
  const std::size_t after_begin = after.pos();
  std::size_t before_count = 0;
  std::size_t after_count = 0;
  for (;;) {
    if (after.at_end()) {  // the rest of before is gone
      before.advance(1);
      ++before_count;
    } else if (before.at_end()) {  // the rest of after is new
      after.advance(1);
      ++after_count;
    } else if (const std::optional<Resync> resync = aligner.next_agreement(before, after)) {
      before.advance(resync->skip_before);
      after.advance(resync->skip_after);
      before_count += resync->skip_before;
      after_count += resync->skip_after;
      break;
    } else {  // no agreement within reach: the current lines are taken as a pair
      before.advance(1);
      after.advance(1);
      ++before_count;
      ++after_count;
    }
    if (std::max(before_count, after_count) >= room) break;
    const LineRecord* next_before = before.ahead(0);
    const LineRecord* next_after = after.ahead(0);
    if (next_before == nullptr && next_after == nullptr) break;  // both texts end
    if (next_before != nullptr && next_after != nullptr &&
        same_line(before, *next_before, after, *next_after)) {
      break;
    }
  }
  stretch.before = before.text().substr(before_begin, before.pos() - before_begin);
  stretch.after = after.text().substr(after_begin, after.pos() - after_begin);
  stretch.before_count = before_count;
  stretch.after_count = after_count;
  return stretch;
}

}  // namespace quillmere
