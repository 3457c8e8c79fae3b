// How deeply JSON text nests: the limit past which rule files and the record are refused.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillmere {

// The deepest nesting of arrays and objects a rule file or the record may have: the
// top-level value is level 1, so {"rules": [{"find": [...]}]} reaches level 4. Deeper text
// never reaches the JSON parser, whose work and memory grow with the depth.
inline constexpr int kJsonNestingLimit = 64;

// Where the '[' or '{' sits that opens a level deeper than `limit`, counting only brackets
// and braces outside strings (a backslash inside a string escapes the next byte); nothing
// when the text never nests that deep. The text need not be valid JSON: unbalanced
// closing brackets only lower the count.
std::optional<std::size_t> first_byte_past_nesting_limit(std::string_view text,
                                                         int limit = kJsonNestingLimit) noexcept;

}  // namespace quillmere
