// Decoding UTF-8 text one code point at a time.
#include "text/utf8_decode.h"

#include "text/utf8_lead_byte.h"

namespace quillmere {

std::optional<Utf8CodePoint> decode_utf8_at(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) return Utf8CodePoint{first, 1};
  const Utf8LeadByte lead = utf8_lead_byte(first);
  if (lead.length == 0 || text.size() - at < lead.length) return std::nullopt;
  const unsigned char second = byte(at + 1);
  if (second < lead.second_min || second > lead.second_max) return std::nullopt;
  // The lead byte keeps 7 - length bits of the value.
  char32_t value = first & (0x7F >> lead.length);
  for (std::size_t i = 1; i < lead.length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  return Utf8CodePoint{value, lead.length};
}

}  // namespace quillmere
