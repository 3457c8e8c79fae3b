// Very long changed lines cut down to what the preview shows of them: the marked text and
// a little of the kept text around it.
//
// A file of one 300 MB line changes in one line; the preview keeps a few hundred bytes of
// it, not the line. Cuts fall on character boundaries; an unmarked "…" piece stands for
// each part left out.
#pragma once

#include <cstddef>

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

}  // namespace quillmere
