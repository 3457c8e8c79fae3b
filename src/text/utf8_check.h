// Strict UTF-8 validation: no overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillmere {

// Whether all of bytes is strict UTF-8. Vectorised for long inputs.
bool is_strict_utf8(std::string_view bytes);

// Where the first sequence that breaks strict UTF-8 starts (the lead byte of a bad or
// cut-off sequence, or a stray byte), or nothing when all of bytes is valid.
std::optional<std::size_t> find_invalid_utf8(std::string_view bytes);

}  // namespace quillmere
