// The text form of a drop.
#include "app/file_list/drop_text.h"

#include <optional>

#include "text/unicode_white_space.h"
#include "text/utf8_decode.h"

namespace quillmere {
namespace {

// Pairs marks left to right. `"a b" x "c"` gives "a b" and "c"; a lone opening mark, as in `"a`,
// ends the search and yields nothing for that tail.
std::vector<std::string> quoted_runs(std::string_view text) {
  std::vector<std::string> runs;
  std::size_t open = text.find('"');
  while (open != std::string_view::npos) {
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) break;
    if (close == open + 1) {
      // "" holds nothing: the second mark may open the next run.
      open = close;
      continue;
    }
    runs.emplace_back(text.substr(open + 1, close - open - 1));
    // The next run is searched for after the closing mark, so text between runs is skipped.
    open = text.find('"', close + 1);
  }
  return runs;
}

// Bytes that do not decode as UTF-8 are copied one at a time into the piece and never cut it. Runs
// of white space give no empty pieces.
std::vector<std::string> white_space_pieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::optional<Utf8CodePoint> code_point = decode_utf8_at(text, at);
    const std::size_t length = code_point ? code_point->length : 1;
    if (code_point && is_unicode_white_space(code_point->value)) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece.append(text.substr(at, length));
    }
    at += length;
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace

std::string quote_dropped_names(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ' ';
    text += '"';
    text += name;
    text += '"';
  }
  return text;
}

std::vector<std::string> parse_drop_text(std::string_view text) {
  std::vector<std::string> runs = quoted_runs(text);
  // Any non-empty quoted run wins. A text that is only `""` has none, so it falls through and
  // comes back as the single path `""`.
  if (!runs.empty()) return runs;
  return white_space_pieces(text);
}

}  // namespace quillmere
