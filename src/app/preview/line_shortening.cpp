// Very long changed lines cut down to what the preview shows of them.
#include "app/preview/line_shortening.h"

#include <string_view>
#include <utility>

namespace quillmere {
namespace {

// A cut is only worth making when it leaves out more than this many bytes.
constexpr std::size_t kLeastCut = 16;
constexpr std::string_view kLeftOut = "…";

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first `bytes` of text, or fewer so that no character is cut.
std::string_view head_of(std::string_view text, std::size_t bytes) {
  std::size_t at = bytes;
  while (at > 0 && at < text.size() && is_continuation(text[at])) --at;
  return text.substr(0, at);
}

// The last `bytes` of text, or fewer so that no character is cut.
std::string_view tail_of(std::string_view text, std::size_t bytes) {
  std::size_t at = text.size() - bytes;
  while (at < text.size() && is_continuation(text[at])) ++at;
  return text.substr(at);
}

}  // namespace

void shorten_line(PiecedLine& line, const LineShortening& limits) {
  bool any_mark = false;
  for (const LinePiece& piece : line) any_mark = any_mark || piece.marked;
  PiecedLine shortened;
  shortened.reserve(line.size() + 2);
  for (std::size_t i = 0; i < line.size(); ++i) {
    LinePiece& piece = line[i];
    if (piece.marked) {
      if (piece.text.size() <= limits.marked_shown + kLeastCut) {
        shortened.push_back(std::move(piece));
        continue;
      }
      shortened.push_back({std::string(head_of(piece.text, limits.marked_shown)), true});
      shortened.push_back({std::string(kLeftOut), false});
      continue;
    }
    // Kept text: as much as the context after a mark before it and before a mark after
    // it; a line without marks shows its start.
    std::size_t head = i > 0 ? limits.kept_context : 0;
    const std::size_t tail = i + 1 < line.size() ? limits.kept_context : 0;
    if (!any_mark) head = 2 * limits.kept_context;
    if (piece.text.size() <= head + tail + kLeastCut) {
      shortened.push_back(std::move(piece));
      continue;
    }
    const std::string_view text = piece.text;
    if (head > 0) shortened.push_back({std::string(head_of(text, head)), false});
    shortened.push_back({std::string(kLeftOut), false});
    if (tail > 0) shortened.push_back({std::string(tail_of(text, tail)), false});
  }
  line = std::move(shortened);
}

void shorten_long_lines(LineChanges& changes, const LineShortening& limits) {
  for (ChangedLines& stretch : changes.changes) {
    for (PiecedLine& line : stretch.before) shorten_line(line, limits);
    for (PiecedLine& line : stretch.after) shorten_line(line, limits);
  }
}

std::string opening_lines(std::string_view text, std::size_t max_lines, std::size_t line_bytes) {
  std::string opening;
  for (std::size_t line = 0; line < max_lines && !text.empty(); ++line) {
    const std::size_t end = text.find('\n');
    const std::string_view whole = text.substr(0, end);
    const std::string_view shown = head_of(whole, line_bytes);
    opening.append(shown);
    if (shown.size() < whole.size()) opening.append(kLeftOut);
    opening += '\n';
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return opening;
}

}  // namespace quillmere
