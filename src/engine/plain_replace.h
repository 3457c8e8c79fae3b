// Plain replacement: exact, case-sensitive, left to right without overlap.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// Position of the first occurrence of needle at or after from, or npos.
std::size_t find_text(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Replaces every occurrence of find in text by replace (find must not be empty).
// Works in place when replace is not longer than find. Returns whether anything matched.
bool replace_plain(std::string& text, std::string_view find, std::string_view replace);

// The same, leaving text alone: the replaced copy, or nothing when find does not occur.
std::optional<std::string> replace_plain_copy(std::string_view text, std::string_view find,
                                              std::string_view replace);

}  // namespace quillmere
