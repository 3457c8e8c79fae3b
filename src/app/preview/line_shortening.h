// Very long changed lines cut down to what the preview shows of them: the marked text and
// a little of the kept text around it.
//
// A file of one 300 MB line changes in one line; the preview keeps a few hundred bytes of
// it, not the line. Cuts fall on character boundaries; an unmarked "…" piece stands for
// each part left out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "diff/line_changes.h"

namespace quillmere {

// In bytes.
struct LineShortening {
  // Kept text shown on each side of a mark (twice as much at the start of a line without
  // one).
  std::size_t kept_context = 80;
  // At most this much of one marked piece is shown.
  std::size_t marked_shown = 2000;
};

// A piece is only cut when the cut leaves out more than a few characters.
void shorten_line(PiecedLine& line, const LineShortening& limits = {});
void shorten_long_lines(LineChanges& changes, const LineShortening& limits = {});

// The first `max_lines` lines of a text ("\n" line breaks), each ending with "\n" and cut to
// at most `line_bytes` bytes with "…" after it, so that the preview can show a file the
// rules leave as it is (and mojibake shows). Empty for an empty text.
std::string opening_lines(std::string_view text, std::size_t max_lines, std::size_t line_bytes);

}  // namespace quillmere
