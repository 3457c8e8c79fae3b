// Fuzz target: extended texts. Expanding never leaves a CR, keeps valid UTF-8 valid, and a
// text written back with escapes for its backslashes and control characters expands to
// itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/extended_escapes.h"
#include "engine/failure.h"
#include "fuzz_check.h"
#include "text/utf8_check.h"

namespace {

// The text with every backslash, LF, TAB and NUL written as its escape.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > quillmere::fuzz::kMaxInput) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const std::string expanded = quillmere::expand_extended_escapes(text);
    FUZZ_REQUIRE(expanded.find('\r') == std::string::npos);
    if (quillmere::is_strict_utf8(text)) FUZZ_REQUIRE(quillmere::is_strict_utf8(expanded));
    FUZZ_REQUIRE(quillmere::expand_extended_escapes(escaped(expanded)) == expanded);
  } catch (const quillmere::FailureError& e) {
    const auto* escape = e.failure().get<quillmere::InvalidExtendedEscape>();
    FUZZ_REQUIRE(escape != nullptr);
    FUZZ_REQUIRE(!escape->escape.empty() && escape->escape[0] == '\\');
  }
  return 0;
}
