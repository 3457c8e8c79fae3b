// Fuzz target: the drop-text parser. Names quoted by quote_dropped_names come back as they
// were; the paths of any text are non-empty pieces of it, and those of a text without
// quotation marks, joined by spaces, parse the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_list/drop_text.h"
#include "fuzz_check.h"

namespace {

// The input cut at quotation marks: names that a drop can carry in quotation marks.
std::vector<std::string> names_between_quotes(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('"', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) names.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::string joined_by_spaces(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) {
    if (!text.empty()) text += ' ';
    text += piece;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > quillmere::fuzz::kMaxInput) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> paths = quillmere::parse_drop_text(text);
  std::size_t total = 0;
  for (const std::string& path : paths) {
    FUZZ_REQUIRE(!path.empty());
    FUZZ_REQUIRE(text.find(path) != std::string_view::npos);
    total += path.size();
  }
  FUZZ_REQUIRE(total <= text.size());
  if (text.find('"') == std::string_view::npos) {
    FUZZ_REQUIRE(quillmere::parse_drop_text(joined_by_spaces(paths)) == paths);
  }

  const std::vector<std::string> names = names_between_quotes(text);
  FUZZ_REQUIRE(quillmere::parse_drop_text(quillmere::quote_dropped_names(names)) == names);
  return 0;
}
