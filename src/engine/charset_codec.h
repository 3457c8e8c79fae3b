// The legacy character sets decoded and encoded by the build's tables (charset_data.h):
// one decoder and one encoder per set, made the first time it is needed.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/charset_data.h"
#include "text/ascii_run.h"

namespace quillmere {

// Bytes to UTF-8 by a table with each entry's UTF-8 form ready to copy.
class CharsetDecoder {
 public:
  explicit CharsetDecoder(Charset charset);

  // The whole bytes as UTF-8, or nothing when they do not decode. `unify_breaks`: CR LF
  // and a lone CR become one LF on the way (a CR or LF byte is never part of a longer
  // form, so that is the same as unifying the decoded text).
  std::optional<std::string> decode(std::string_view bytes, bool unify_breaks = false) const;

  // Decodes the characters that begin in [p, stop) into dst, which has room for three
  // bytes per byte and eight more; the rest of a character and the LF of a CR LF may lie in
  // [stop, end). Returns where it stopped: at or past stop once done, else at the start of
  // a character whose bytes are not all there, or at bytes that do not decode (dst is then
  // undefined).
  const unsigned char* decode_run(const unsigned char* p, const unsigned char* stop,
                                  const unsigned char* end, char*& dst, bool unify_breaks) const {
    while (p < stop) {
      if (*p < 0x80) {
        if (stop - p >= 8 && all_ascii8(p) && !(unify_breaks && has_cr8(p))) {
          std::memcpy(dst, p, 8);
          p += 8;
          dst += 8;
        } else if (unify_breaks && *p == '\r') {
          *dst++ = '\n';
          if (++p < end && *p == '\n') ++p;
        } else {
          *dst++ = static_cast<char>(*p++);
        }
        continue;
      }
      std::uint32_t entry = packed_[*p];
      std::uint32_t kind = entry >> 24;
      if (kind == kLead) {
        if (end - p < 2) return p;
        entry = packed_[256 + (static_cast<unsigned>(p[0]) << 8 | p[1])];
        kind = entry >> 24;
        if (kind - 1 >= 3) {  // no ordinary pair
          if (!decode_longer(p, end, dst, kind)) return p;
          continue;
        }
        p += 2;
      } else if (kind - 1 >= 3) {
        if (!decode_longer(p, end, dst, kind)) return p;
        continue;
      } else {
        ++p;
      }
      std::memcpy(dst, &entry, 4);  // little-endian: the UTF-8 bytes come first
      dst += kind;
    }
    return p;
  }

  bool is_lead(unsigned char byte) const { return packed_[byte] >> 24 == kLead; }

 private:
  // Entry kinds in the top byte besides a length of 1 to 3.
  static constexpr std::uint32_t kNone = 0;
  static constexpr std::uint32_t kLead = 0xFF;    // single: the first of a pair
  static constexpr std::uint32_t kFour = 0xFE;    // pair: the first two of four bytes
  static constexpr std::uint32_t kTriple = 0xFD;  // single: the first of three bytes
  static constexpr std::uint32_t kAstral = 0xFC;  // pair or triple beyond the basic plane

  static_assert(std::endian::native == std::endian::little, "packed entries are copied as bytes");

  static bool has_cr8(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t x = word ^ 0x0D0D0D0D0D0D0D0DULL;  // a zero byte where a CR was
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
  }
  static std::uint32_t pack(std::uint32_t cp);

  // A character of three or four bytes, or a pair or triple beyond the basic plane, at p:
  // decoded into dst with p past it, or false.
  bool decode_longer(const unsigned char*& p, const unsigned char* end, char*& dst,
                     std::uint32_t kind) const;

  Charset charset_;
  std::vector<std::uint32_t> packed_;   // 256 singles, then 65536 pairs
  std::vector<std::uint32_t> triples_;  // 65536 after 8F, where the set has them
};

// UTF-8's code points to a set's bytes: the first form in byte order, or the one iconv's
// encoder prefers where several decode to the same code point.
class CharsetEncoder {
 public:
  explicit CharsetEncoder(Charset charset);
  // Writes the bytes of cp (at most four) to out and returns how many; 0 when the set has
  // no form for it.
  std::size_t encode(char32_t cp, unsigned char* out) const;

 private:
  struct AstralRange {
    std::uint32_t first_code_point;
    std::uint32_t count;
    std::uint32_t first_index;  // of a four-byte form
  };
  std::vector<std::uint32_t> basic_;  // by code point below U+10000: the bytes, 0 for none
  std::vector<std::pair<std::uint32_t, std::uint32_t>> astral_forms_;  // sorted by code point
  std::vector<AstralRange> astral_ranges_;                             // sorted by code point
};

const CharsetDecoder& charset_decoder(Charset charset);
const CharsetEncoder& charset_encoder(Charset charset);

}  // namespace quillmere
