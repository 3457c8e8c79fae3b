// The changed lines between a text and its replaced form: the stretches the line alignment
// finds, each marked piece by piece, within the limit on changed lines.
#include "diff/line_changes.h"

#include <algorithm>
#include <utility>

#include "diff/line_alignment.h"
#include "diff/piece_marking.h"

namespace quillmere {

LineChanges changed_lines(std::string_view before_text, std::string_view after_text,
                          std::size_t max_lines) {
  LineChanges result;
  LineAlignment alignment(before_text, after_text);
  while (alignment.skip_agreeing_lines()) {
    if (result.lines >= max_lines) {
      result.more = true;
      break;
    }
    const std::size_t room = max_lines - result.lines;

    // One stretch: from lines that differ to where the sides agree again (or end), or
    // until it holds as many lines as there is room for.
    const AlignedStretch stretch = alignment.next_stretch(room);
    ChangedLines change;
    change.before_first = stretch.before_first;
    change.after_first = stretch.after_first;
    mark_stretch(stretch.before, stretch.before_count, stretch.after, stretch.after_count, room,
                 change);
    result.changes.push_back(std::move(change));
    const std::size_t counted = std::max(stretch.before_count, stretch.after_count);
    if (counted > room) {  // cut: what is left of it is more
      result.lines = max_lines;
      result.more = true;
      break;
    }
    result.lines += counted;
  }
  return result;
}

}  // namespace quillmere
