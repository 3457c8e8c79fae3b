// The preview's detail area for one file, as runs of marked text.
#include "app/preview/preview_detail.h"

#include <algorithm>

#include "app/preview/preview_texts.h"

namespace quillmere {
namespace {

// Counts decimal digits by dividing by ten until one digit is left, so 0 and 9 give 1, 100 gives 3
// and 1000 gives 4.
std::size_t digits(std::size_t n) {
  std::size_t count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

// The widest number is the last line of a stretch's before or after side (first + size - 1), so
// before_first 98 with three lines gives 100 and a width of 3; it starts at 1 so that no changes
// still give width 1.
std::size_t widest_number(const LineChanges& changes) {
  std::size_t widest = 1;
  for (const ChangedLines& stretch : changes.changes) {
    if (!stretch.before.empty())
      widest = std::max(widest, stretch.before_first + stretch.before.size() - 1);
    if (!stretch.after.empty())
      widest = std::max(widest, stretch.after_first + stretch.after.size() - 1);
  }
  return digits(widest);
}

void add_lines(std::vector<DetailRun>& runs, const std::vector<PiecedLine>& lines,
               std::size_t first, char sign, DetailMark mark, std::size_t width) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string number = std::to_string(first + i);
    std::string prefix(1, sign);
    prefix.append(width + 1 - number.size(), ' ');
    prefix += number;
    prefix += " │ ";
    runs.push_back({std::move(prefix), DetailMark::line_number});
    for (const LinePiece& piece : lines[i]) {
      if (piece.marked) {
        // A marked piece with no text is a line break the rule removes or inserts, so it shows as
        // the mark; unmarked empty pieces add nothing and are dropped.
        runs.push_back({piece.text.empty() ? std::string(kLineBreakMark) : piece.text, mark});
      } else if (!piece.text.empty()) {
        runs.push_back({piece.text, DetailMark::none});
      }
    }
    runs.push_back({"\n", DetailMark::none});
  }
}

}  // namespace

std::vector<DetailRun> changed_lines_text(const LineChanges& changes) {
  std::vector<DetailRun> runs;
  const std::size_t width = widest_number(changes);
  for (std::size_t i = 0; i < changes.changes.size(); ++i) {
    const ChangedLines& stretch = changes.changes[i];
    if (i > 0) runs.push_back({"\n", DetailMark::none});
    add_lines(runs, stretch.before, stretch.before_first, '-', DetailMark::removed, width);
    add_lines(runs, stretch.after, stretch.after_first, '+', DetailMark::inserted, width);
  }
  if (changes.more) {
    // The empty line before the note is left out when there are no stretches, so the text never
    // starts with a blank line.
    if (!runs.empty()) runs.push_back({"\n", DetailMark::none});
    runs.push_back({more_changes_note(changes.lines) + "\n", DetailMark::note});
  }
  return runs;
}

}  // namespace quillmere
