// Test support: the lines of a text as the changed lines count them, and the mark of a
// line break that was removed or inserted.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "diff/line_changes.h"

namespace quillmere::testing {

struct TextLine {
  std::string_view text;
  bool has_break = false;
  bool operator==(const TextLine&) const = default;
};

// A final "\n" starts no line.
inline std::vector<TextLine> split_lines(std::string_view text) {
  std::vector<TextLine> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
      lines.push_back({text.substr(at), false});
      break;
    }
    lines.push_back({text.substr(at, end - at), true});
    at = end + 1;
  }
  return lines;
}

// A line that ends in an empty marked piece: its line break was removed (or inserted).
inline bool break_marked(const PiecedLine& line) {
  return !line.empty() && line.back().marked && line.back().text.empty();
}

}  // namespace quillmere::testing
