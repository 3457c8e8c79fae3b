// The marking of the changed pieces within the lines of a stretch: what of each line was
// kept and what removed (before side) or inserted (after side).
#pragma once

#include <cstddef>
#include <string_view>

#include "diff/line_changes.h"

namespace quillmere {

// The marks of one stretch: `before_span` and `after_span` are its lines with their line
// breaks, `before_count` and `after_count` how many; at most `limit` lines of each side
// are kept, appended to change.before and change.after.
//
// With as many lines on both sides each line pair is marked by its common start and end;
// otherwise the stretch is marked as one text on each side (with its line breaks), so that
// lines that went whole are marked whole. Marks never cut a UTF-8 sequence.
void mark_stretch(std::string_view before_span, std::size_t before_count,
                  std::string_view after_span, std::size_t after_count, std::size_t limit,
                  ChangedLines& change);

}  // namespace quillmere
