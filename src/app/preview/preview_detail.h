// The preview's detail area for one file: its changed lines as runs of text, each with the
// mark the window shows it with.
#pragma once

#include <string>
#include <vector>

#include "diff/line_changes.h"

namespace quillmere {

enum class DetailMark {
  none,
  line_number,  // the "-"/"+" and the line's number in front of each line
  removed,      // text a rule removes (red)
  inserted,     // text a rule inserts (green)
  note,         // the note that more changes follow
};

struct DetailRun {
  std::string text;
  DetailMark mark = DetailMark::none;

  bool operator==(const DetailRun&) const = default;
};

// Each stretch of changed lines: its lines before ("-", their numbers in the file as it
// is), then the lines after ("+", their numbers in the file as a run would write it), the
// numbers right-aligned to one width; an empty line between stretches. A removed or
// inserted line break shows as "↵". The note of more changes ends the text when the
// changes stop short of the file's end. Every line ends with "\n".
std::vector<DetailRun> changed_lines_text(const LineChanges& changes);

}  // namespace quillmere
