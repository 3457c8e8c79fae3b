// Checking raw bytes for UTF-8: where the first bad byte sits, and a leading byte-order mark.
#include "rule_sets/utf8_bytes.h"

#include "rule_sets/utf8_text.h"

namespace quillmere {

std::optional<std::size_t> first_invalid_utf8_byte(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::optional<Utf8CodePoint> cp = decode_utf8_at(bytes, at);
    if (!cp) return at;
    at += cp->length;
  }
  return std::nullopt;
}

std::string_view without_utf8_bom(std::string_view bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  return bytes;
}

}  // namespace quillmere
