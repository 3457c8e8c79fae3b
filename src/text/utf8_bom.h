// The UTF-8 byte-order mark at the start of a text.
#pragma once

#include <string_view>

namespace quillmere {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The text without a leading UTF-8 byte-order mark.
constexpr std::string_view skip_utf8_bom(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  return bytes;
}

}  // namespace quillmere
