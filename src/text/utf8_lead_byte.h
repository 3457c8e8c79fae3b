// What strict UTF-8 allows after a lead byte, shared by the checks and the decoders.
#pragma once

#include <cstddef>

namespace quillmere {

struct Utf8LeadByte {
  std::size_t length;  // bytes of the sequence it starts; 0 when it starts none
  // The allowed range of the second byte, narrower than 80..BF after E0 (no overlong
  // forms), ED (no surrogates), F0 (no overlong forms) and F4 (nothing above U+10FFFF).
  // The bytes after the second are any of 80..BF.
  unsigned char second_min, second_max;
};

constexpr Utf8LeadByte utf8_lead_byte(unsigned char lead) {
  if (lead < 0x80) return {1, 0x80, 0xBF};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead >= 0xE0 && lead <= 0xEF) {
    return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
            static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
            static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
  }
  return {0, 0x80, 0xBF};
}

}  // namespace quillmere
