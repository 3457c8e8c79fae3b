// How deeply JSON text nests: counting levels outside strings, without parsing.
#include "rule_sets/json_nesting.h"

namespace quillmere {

std::optional<std::size_t> first_byte_past_nesting_limit(std::string_view text,
                                                         int limit) noexcept {
  long long depth = 0;
  bool in_string = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (in_string) {
      if (c == '\\') {
        ++at;  // the escaped byte cannot end the string
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) return at;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace quillmere
