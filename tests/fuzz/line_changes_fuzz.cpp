// Fuzz target: the changed lines of two texts account for how one became the other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diff/line_changes.h"
#include "fuzz_check.h"
#include "support/text_lines.h"
#include "text/utf8_check.h"

namespace {

using quillmere::ChangedLines;
using quillmere::LineChanges;
using quillmere::LinePiece;
using quillmere::PiecedLine;
using quillmere::testing::break_marked;
using quillmere::testing::split_lines;
using quillmere::testing::TextLine;

// The lines of one side are those of its text from `first` on, in well-formed pieces;
// hands back what the side keeps (unmarked pieces and unmarked line breaks).
std::string check_side(const std::vector<PiecedLine>& side, const std::vector<TextLine>& lines,
                       std::size_t first, bool utf8) {
  FUZZ_REQUIRE(first >= 1 && first - 1 + side.size() <= lines.size());
  std::string kept;
  for (std::size_t n = 0; n < side.size(); ++n) {
    const PiecedLine& line = side[n];
    const TextLine& text_line = lines[first - 1 + n];
    std::string text;
    for (std::size_t p = 0; p < line.size(); ++p) {
      const LinePiece& piece = line[p];
      if (piece.text.empty()) {
        // Only a marked line break is an empty piece, and it comes last.
        FUZZ_REQUIRE(piece.marked && p + 1 == line.size() && text_line.has_break);
      } else if (p > 0) {
        FUZZ_REQUIRE(piece.marked != line[p - 1].marked);
      }
      if (utf8) FUZZ_REQUIRE(quillmere::is_strict_utf8(piece.text));
      text += piece.text;
      if (!piece.marked) kept += piece.text;
    }
    FUZZ_REQUIRE(text == text_line.text);
    if (text_line.has_break && !break_marked(line)) kept += '\n';
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > quillmere::fuzz::kMaxInput) return 0;
  // The first byte: the limit on changed lines (0 to 15, or 500 when the top bit is set);
  // the rest: before, a NUL byte, after.
  const std::size_t max_lines = (data[0] & 0x80) != 0 ? 500 : data[0] & 15;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = input.find('\0');
  const std::string_view before = input.substr(0, cut);
  const std::string_view after = cut == std::string_view::npos ? before : input.substr(cut + 1);
  const bool utf8 = quillmere::is_strict_utf8(before) && quillmere::is_strict_utf8(after);

  const LineChanges result = quillmere::changed_lines(before, after, max_lines);
  const std::vector<TextLine> before_lines = split_lines(before);
  const std::vector<TextLine> after_lines = split_lines(after);
  std::size_t before_next = 1;  // the first line not yet accounted for
  std::size_t after_next = 1;
  std::size_t counted = 0;
  for (std::size_t s = 0; s < result.changes.size(); ++s) {
    const ChangedLines& change = result.changes[s];
    FUZZ_REQUIRE(!change.before.empty() || !change.after.empty());
    // Line numbers increase, and the lines between stretches agree.
    FUZZ_REQUIRE(change.before_first >= before_next && change.after_first >= after_next);
    FUZZ_REQUIRE(change.before_first - before_next == change.after_first - after_next);
    FUZZ_REQUIRE(change.before_first - 1 <= before_lines.size() &&
                 change.after_first - 1 <= after_lines.size());
    for (std::size_t n = 0; n < change.before_first - before_next; ++n) {
      FUZZ_REQUIRE(before_lines[before_next - 1 + n] == after_lines[after_next - 1 + n]);
    }
    // A stretch starts where the sides differ.
    if (change.before_first <= before_lines.size() && change.after_first <= after_lines.size()) {
      FUZZ_REQUIRE(!(before_lines[change.before_first - 1] == after_lines[change.after_first - 1]));
    }
    // Kept and marked pieces give back the lines; both sides of a whole stretch keep the
    // same (only the last stretch may have been cut, and only when there is more).
    const std::string kept_before =
        check_side(change.before, before_lines, change.before_first, utf8);
    const std::string kept_after = check_side(change.after, after_lines, change.after_first, utf8);
    if (!(result.more && s + 1 == result.changes.size())) FUZZ_REQUIRE(kept_before == kept_after);
    before_next = change.before_first + change.before.size();
    after_next = change.after_first + change.after.size();
    counted += std::max(change.before.size(), change.after.size());
  }
  FUZZ_REQUIRE(result.lines == counted && result.lines <= max_lines);
  if (result.more) FUZZ_REQUIRE(result.lines == max_lines);
  // No more changed lines than lines on both sides together.
  if (max_lines >= before_lines.size() + after_lines.size()) FUZZ_REQUIRE(!result.more);
  if (!result.more) {
    // Nothing differs after the last stretch.
    FUZZ_REQUIRE(before_lines.size() - (before_next - 1) == after_lines.size() - (after_next - 1));
    FUZZ_REQUIRE(std::equal(before_lines.begin() + static_cast<std::ptrdiff_t>(before_next - 1),
                            before_lines.end(),
                            after_lines.begin() + static_cast<std::ptrdiff_t>(after_next - 1)));
  }
  FUZZ_REQUIRE(result.changes.empty() == (before == after || max_lines == 0));
  return 0;
}
