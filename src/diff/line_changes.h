// The changed lines between a text and its replaced form, for showing them side by side:
// the types callers use and the function that finds them (the alignment of the lines in
// line_alignment.h, the marks within them in piece_marking.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// A run of one line's text. On the before side a marked piece is removed text, on the
// after side inserted text. The non-empty pieces of a line alternate between kept and
// marked. A line whose line break is removed (before side) or inserted (after side) ends
// with a marked piece with empty text, so that a window can show the break itself, for
// example when two lines were merged into one or the final line break went.
struct LinePiece {
  std::string text;
  bool marked = false;

  bool operator==(const LinePiece&) const = default;
};

// The pieces of one line; joined they give the line's text without its line break.
using PiecedLine = std::vector<LinePiece>;

// One stretch of consecutive changed lines: the lines of before it stands for, and the
// lines of after that replace them.
struct ChangedLines {
  // 1-based number of the first line in before; for a stretch with no before lines (a
  // pure insertion), the number of the before line that follows it (one past the last
  // line at the end of the text).
  std::size_t before_first = 0;
  std::size_t after_first = 0;     // likewise in after
  std::vector<PiecedLine> before;  // the removed or altered lines, in order (may be empty)
  std::vector<PiecedLine> after;   // the lines that replace them (may be empty)
};

struct LineChanges {
  std::vector<ChangedLines> changes;  // in the order of the texts
  // The changed lines counted: max(before lines, after lines) of each stretch.
  std::size_t lines = 0;
  // Whether the two texts differ beyond what `changes` shows.
  bool more = false;
};

// The stretches of lines in which `before` and `after` differ, at most `max_lines`
// changed lines of them (the last stretch cut, so that `lines` is then exactly
// `max_lines`). Both texts are UTF-8 with "\n" as their line break; a final "\n" does not
// start another line, but a final "\n" on one side only is a difference (of the last
// line's break). The work done is bounded by the place where the limit is reached, and
// after it by a plain comparison of the rest.
//
// Within a stretch with as many lines on both sides each line pair is marked by its
// common start and end; otherwise the stretch is marked as one text on each side (with
// its line breaks), so that lines that went whole are marked whole. Marks never cut a
// UTF-8 sequence.
LineChanges changed_lines(std::string_view before, std::string_view after,
                          std::size_t max_lines = 500);

}  // namespace quillmere
