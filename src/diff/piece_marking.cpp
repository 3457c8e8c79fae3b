// The marking of the changed pieces within the lines of a stretch: the kept and the
// removed or inserted text of each line, never cutting a UTF-8 sequence.
#include "diff/piece_marking.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "diff/common_prefix.h"

namespace quillmere {
namespace {

bool is_continuation_at(std::string_view text, std::size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The common start and end of two texts, never within a UTF-8 sequence, and never
// overlapping: what lies between them is what differs.
struct CommonEnds {
  std::size_t prefix = 0;
  std::size_t suffix = 0;
};

CommonEnds common_ends(std::string_view x, std::string_view y) {
  CommonEnds ends;
  ends.prefix = common_prefix_length(x, y);
  while (ends.prefix > 0 &&
         (is_continuation_at(x, ends.prefix) || is_continuation_at(y, ends.prefix))) {
    --ends.prefix;
  }
  const std::size_t room = std::min(x.size(), y.size()) - ends.prefix;
  while (ends.suffix < room && x[x.size() - 1 - ends.suffix] == y[y.size() - 1 - ends.suffix]) {
    ++ends.suffix;
  }
  // The bytes of the common end are the same on both sides: checking one is enough.
  while (ends.suffix > 0 && is_continuation_at(x, x.size() - ends.suffix)) --ends.suffix;
  return ends;
}

// Adds text[from, to) to the line, to its last piece when that is marked alike (an empty
// marked stretch leaves the kept text on both sides of it in one piece).
void add_piece(PiecedLine& line, std::string_view text, std::size_t from, std::size_t to,
               bool marked) {
  if (from >= to) return;
  if (!line.empty() && line.back().marked == marked) {
    line.back().text.append(text.substr(from, to - from));
  } else {
    line.push_back({std::string(text.substr(from, to - from)), marked});
  }
}

// The lines of `span` (whole lines with their line breaks), at most `limit` of them,
// split into pieces, the bytes from `marked_begin` to `marked_end` of span marked.
void add_pieced_lines(std::string_view span, std::size_t marked_begin, std::size_t marked_end,
                      std::size_t limit, std::vector<PiecedLine>& out) {
  for (std::size_t at = 0; at < span.size() && limit > 0; --limit) {
    const std::size_t found = span.find('\n', at);
    const bool has_break = found != std::string_view::npos;
    const std::size_t end = has_break ? found : span.size();
    PiecedLine line;
    add_piece(line, span, at, std::min(end, marked_begin), false);
    add_piece(line, span, std::max(at, marked_begin), std::min(end, marked_end), true);
    add_piece(line, span, std::max(at, marked_end), end, false);
    if (has_break && marked_begin <= end && end < marked_end) line.push_back({"", true});
    out.push_back(std::move(line));
    at = has_break ? end + 1 : end;
  }
}

// The whole line that starts at `at` in span, with its line break.
std::string_view line_at(std::string_view span, std::size_t at) {
  const std::size_t found = span.find('\n', at);
  return span.substr(at, found == std::string_view::npos ? std::string_view::npos : found + 1 - at);
}

}  // namespace

void mark_stretch(std::string_view before_span, std::size_t before_count,
                  std::string_view after_span, std::size_t after_count, std::size_t limit,
                  ChangedLines& change) {
  if (before_count == after_count) {
    std::size_t before_at = 0;
    std::size_t after_at = 0;
    for (std::size_t n = 0; n < std::min(before_count, limit); ++n) {
      const std::string_view before_line = line_at(before_span, before_at);
      const std::string_view after_line = line_at(after_span, after_at);
      const CommonEnds ends = common_ends(before_line, after_line);
      add_pieced_lines(before_line, ends.prefix, before_line.size() - ends.suffix, 1,
                       change.before);
      add_pieced_lines(after_line, ends.prefix, after_line.size() - ends.suffix, 1, change.after);
      before_at += before_line.size();
      after_at += after_line.size();
    }
    return;
  }
  const CommonEnds ends = common_ends(before_span, after_span);
  add_pieced_lines(before_span, ends.prefix, before_span.size() - ends.suffix, limit,
                   change.before);
  add_pieced_lines(after_span, ends.prefix, after_span.size() - ends.suffix, limit, change.after);
}

}  // namespace quillmere
