// Fuzz target: a pattern rule that is said to keep to lines gives, applied to a text's
// stretches of whole lines one by one (each but the last going on past its end), the same
// text and the same count of matches as applied to the whole text at once. The input is
// the pattern, a NUL, and the text; the text's bytes after a NUL choose where it is cut.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/failure.h"
#include "engine/pattern_replace.h"
#include "fuzz_check.h"
#include "text/line_breaks.h"
#include "text/utf8_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > quillmere::fuzz::kMaxInput) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return 0;
  const quillmere::Rule rule{std::string(input.substr(0, nul)), "<\\0>"};
  std::string text(input.substr(nul + 1));
  std::string cuts;  // one byte per line: cut after it where odd
  if (const std::size_t second = text.find('\0'); second != std::string::npos) {
    cuts = text.substr(second + 1);
    text.resize(second);
  }
  if (!quillmere::is_strict_utf8(text) || !quillmere::rule_keeps_to_lines(rule)) return 0;
  quillmere::unify_line_breaks(text);  // a working text has LF line breaks only
  if (text.empty()) return 0;          // no stretch to cut

  std::optional<quillmere::PatternRule> compiled;
  try {
    compiled.emplace(rule);
  } catch (const quillmere::FailureError&) {
    return 0;  // no pattern
  }
  std::string whole;
  std::size_t whole_matches = 0;
  std::string stretched;
  std::size_t stretched_matches = 0;
  try {
    const std::optional<std::string> replaced = compiled->apply(text);
    whole = replaced ? *replaced : text;
    whole_matches = compiled->matches();
    std::size_t line = 0;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.size();
      for (std::size_t lf = text.find('\n', at); lf != std::string::npos; lf = text.find('\n', lf + 1)) {
        const bool cut = line < cuts.size() ? (cuts[line] & 1) != 0 : true;
        ++line;
        if (cut) {
          end = lf + 1;
          break;
        }
      }
      const std::string_view stretch = std::string_view(text).substr(at, end - at);
      const std::optional<std::string> part = compiled->apply(stretch, nullptr, end < text.size());
      stretched += part ? std::string_view(*part) : stretch;
      stretched_matches += compiled->matches();
      at = end;
    }
  } catch (const quillmere::FailureError&) {
    return 0;  // past a match limit: the two may differ in where they give up
  }
  FUZZ_REQUIRE(stretched == whole);
  FUZZ_REQUIRE(stretched_matches == whole_matches);
  return 0;
}
