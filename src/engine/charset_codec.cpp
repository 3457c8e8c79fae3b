// The legacy character sets' decoders and encoders, made from the build's tables.
#include "engine/charset_codec.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "text/large_buffer.h"
#include "text/utf8_encode.h"

namespace quillmere {

namespace {

std::uint32_t read32(std::string_view bytes, std::size_t index) {
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * index;
  return u[0] | u[1] << 8 | u[2] << 16 | static_cast<std::uint32_t>(u[3]) << 24;
}

// Reads the index-th little-endian 16-bit entry. For pairs the index is (lead - 0x80) * 192 +
// (trail - 0x40), giving 192 second bytes (0x40..0xFF) per lead, so lead 0x81 with trail 0x40 is
// entry 192.
std::uint32_t read16(std::string_view bytes, std::size_t index) {
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data()) + 2 * index;
  return static_cast<std::uint32_t>(u[0] | u[1] << 8);
}

// The code point of an astral pair or triple (bytes first byte lowest), or kNoCharacter.
std::uint32_t astral_code_point(const CharsetData& data, std::uint32_t bytes) {
  // A linear scan in table order, where the first match wins; the bytes are compared as one packed
  // number, so the pair B0 A1 is looked for as 0xA1B0.
  for (const ByteForm& form : data.astral)
    if (form.bytes == bytes) return form.code_point;
  return kNoCharacter;
}

// GB18030's four-byte form of index `index`, or kNoCharacter.
std::uint32_t four_byte_code_point(const CharsetData& data, std::uint32_t index) {
  // The ranges are sorted by first_index, so only the range just before the first one starting
  // after index can hold it. Example: with ranges starting at 0 (count 10) and 20, index 7 gives
  // the first range's code point plus 7, while index 15 fails because 15 - 0 >= 10.
  const auto after = std::upper_bound(
      data.four_byte.begin(), data.four_byte.end(), index,
      [](std::uint32_t i, const FourByteRange& range) { return i < range.first_index; });
  // An index below the first range's start lies in no range.
  if (after == data.four_byte.begin()) return kNoCharacter;
  const FourByteRange& range = *(after - 1);
  if (index - range.first_index >= range.count) return kNoCharacter;
  return range.first_code_point + (index - range.first_index);
}

constexpr std::uint32_t four_byte_index(std::uint32_t b1, std::uint32_t b2, std::uint32_t b3,
                                        std::uint32_t b4) {
  // Each byte is a mixed-radix digit, with 10 values for b2 and b4 and 126 for b3. Example: 81 30
  // 81 30 is 0, 81 30 81 31 is 1, 81 30 82 30 is 10, and 81 31 81 30 is 1260.
  return (((b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 + (b4 - 0x30);
}

// The inverse of four_byte_index, packed first byte lowest like a ByteForm's bytes. Example: index
// 12600 gives 82 30 81 30, that is 0x30813082.
constexpr std::uint32_t four_byte_form(std::uint32_t index) {
  const std::uint32_t b4 = 0x30 + index % 10;
  const std::uint32_t b3 = 0x81 + index / 10 % 126;
  const std::uint32_t b2 = 0x30 + index / 1260 % 10;
  const std::uint32_t b1 = 0x81 + index / 12600;
  return b1 | b2 << 8 | b3 << 16 | b4 << 24;
}

// Writes cp's UTF-8 form of up to four bytes and moves dst past it; the caller provides the room.
void append_utf8(char*& dst, std::uint32_t cp) {
  unsigned char bytes[4];
  const std::size_t length = encode_utf8(cp, bytes);
  std::memcpy(dst, bytes, length);
  dst += length;
}

}  // namespace

// An entry holds the UTF-8 length in its top byte and the UTF-8 bytes from the lowest byte up, so
// a four-byte copy puts them first in memory. Example: U+00E9 is C3 A9 and packs to 0x0200A9C3. A
// code point beyond the basic plane needs four UTF-8 bytes, which leaves no room for the length,
// so it becomes kNone here and is reached through kAstral instead.
std::uint32_t CharsetDecoder::pack(std::uint32_t cp) {
  if (cp == kNoCharacter || cp == 0 || cp >= 0x10000 || (cp >= 0xD800 && cp <= 0xDFFF))
    return kNone;
  unsigned char utf8[4];
  const std::size_t length = encode_utf8(cp, utf8);
  std::uint32_t entry = static_cast<std::uint32_t>(length) << 24;
  for (std::size_t i = 0; i < length; ++i) entry |= static_cast<std::uint32_t>(utf8[i]) << (8 * i);
  return entry;
}

// packed_ starts as all kNone (0), so every pair slot left unfilled below fails to decode.
CharsetDecoder::CharsetDecoder(Charset charset) : charset_(charset), packed_(256 + 65536, 0) {
  const CharsetData& data = charset_data(charset);
  for (unsigned b = 0; b < 256; ++b) {
    const std::uint32_t single = read32(data.singles, b);
    if (b < 0x80)
      packed_[b] = 1u << 24 | b;  // never looked up: ASCII is copied as it is
    else if (single == kPairLead)
      packed_[b] = kLead << 24;
    else if (single == kTripleLead)
      packed_[b] = kTriple << 24;
    else
      packed_[b] = pack(single);
  }
  // Only lead bytes get pair entries. A pair is made kAstral only when the astral list holds it,
  // so decode_longer's lookup for it finds a code point.
  if (!data.pairs.empty()) {
    for (unsigned lead = 0x80; lead < 256; ++lead) {
      if (packed_[lead] >> 24 != kLead) continue;
      for (unsigned trail = 0x40; trail < 256; ++trail) {
        const std::uint32_t cp = read16(data.pairs, (lead - 0x80) * 192 + (trail - 0x40));
        std::uint32_t& entry = packed_[256 + (lead << 8 | trail)];
        entry = cp != 0                                                      ? pack(cp)
                : astral_code_point(data, lead | trail << 8) != kNoCharacter ? kAstral << 24
                                                                             : kNone;
      }
      // A second byte 30..39 after a lead starts a four-byte form. These slots lie below 0x40, so
      // they never meet the pair entries filled just above.
      if (!data.four_byte.empty())
        for (unsigned second = 0x30; second <= 0x39; ++second)
          packed_[256 + (lead << 8 | second)] = kFour << 24;
    }
  }
  // triples_ is keyed by the second and third bytes only. Just A1..FE × A1..FE is filled, 94 per
  // row; every other key stays kNone.
  if (!data.triples.empty()) {
    triples_.assign(65536, 0);
    for (unsigned second = 0xA1; second <= 0xFE; ++second)
      for (unsigned third = 0xA1; third <= 0xFE; ++third) {
        const std::uint32_t cp = read16(data.triples, (second - 0xA1) * 94 + (third - 0xA1));
        triples_[second << 8 | third] =
            cp != 0 ? pack(cp)
            : astral_code_point(data, 0x8F | second << 8 | third << 16) != kNoCharacter
                ? kAstral << 24
                : kNone;
      }
  }
}

bool CharsetDecoder::decode_longer(const unsigned char*& p, const unsigned char* end, char*& dst,
                                   std::uint32_t kind) const {
  const CharsetData& data = charset_data(charset_);
  // The pair entry already accepted the first two bytes, so only the length and the third (81..FE)
  // and fourth (30..39) bytes are checked here.
  if (kind == kFour) {
    if (end - p < 4 || p[2] < 0x81 || p[2] > 0xFE || p[3] < 0x30 || p[3] > 0x39) return false;
    const std::uint32_t cp = four_byte_code_point(data, four_byte_index(p[0], p[1], p[2], p[3]));
    if (cp == kNoCharacter) return false;
    append_utf8(dst, cp);
    p += 4;
    return true;
  }
  if (kind == kTriple) {
    // A kTriple single comes from the singles table alone, so triples_ may be empty and must be
    // checked before indexing.
    if (end - p < 3 || triples_.empty()) return false;
    const std::uint32_t entry = triples_[static_cast<unsigned>(p[1]) << 8 | p[2]];
    const std::uint32_t length = entry >> 24;
    if (length == kAstral) {
      append_utf8(dst, astral_code_point(data, p[0] | p[1] << 8 | p[2] << 16));
    } else if (length >= 1 && length <= 3) {
      // Copies all four entry bytes but advances dst only by the length; the surplus is
      // overwritten later or lies in the eight spare bytes.
      std::memcpy(dst, &entry, 4);
      dst += length;
    } else {
      return false;
    }
    p += 3;
    return true;
  }
  if (kind == kAstral) {  // a pair
    append_utf8(dst, astral_code_point(data, p[0] | p[1] << 8));
    p += 2;
    return true;
  }
  // kNone, and any kind not handled above, means the bytes do not decode.
  return false;
}

std::optional<std::string> CharsetDecoder::decode(std::string_view bytes, bool unify_breaks) const {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = p + bytes.size();
  // Two bytes never grow beyond three, but a single high byte can become three, so the
  // input goes in chunks, each with room for its worst case.
  constexpr std::size_t kChunk = 16 * 1024;
  std::string out;
  // Reserves room for half as much again as the input plus one chunk's worst case; the loop still
  // grows out when that falls short.
  reserve_large(out, bytes.size() + bytes.size() / 2 + 3 * kChunk + 8);
  std::size_t w = 0;
  while (p < end) {
    const std::size_t chunk = std::min(static_cast<std::size_t>(end - p), kChunk);
    // out is resized, not merely reserved, because decode_run writes through data() up to three
    // bytes per input byte plus eight. Growing by at least half each time keeps repeated growth
    // cheap.
    if (out.size() < w + 3 * chunk + 8) {
      out.resize(std::max(w + 3 * chunk + 8, out.size() + out.size() / 2));
    }
    char* dst = out.data() + w;
    char* const chunk_start = dst;
    // decode_run may read past stop to finish a character or a CR LF. It then returns beyond p +
    // chunk, and the next chunk starts there.
    const unsigned char* const stop = decode_run(p, p + chunk, end, dst, unify_breaks);
    // Since decode_run may look as far as end, it stops short only at bytes that do not decode or
    // at a character cut off at the input's very end.
    if (stop < p + chunk) return std::nullopt;  // bytes that do not decode, or cut short
    p = stop;
    w += static_cast<std::size_t>(dst - chunk_start);
  }
  // Drops the unused room, leaving only the decoded bytes.
  out.resize(w);
  return out;
}

CharsetEncoder::CharsetEncoder(Charset charset) : basic_(0x10000, 0) {
  const CharsetData& data = charset_data(charset);
  // For a basic-plane code point the first form offered wins, so the loop order below decides:
  // single bytes, then pairs by lead and trail, then triples, then astral forms, then four-byte
  // forms. Astral code points collect every form and are reduced after sorting.
  const auto take = [&](std::uint32_t cp, std::uint32_t bytes) {
    if (cp < 0x10000) {
      if (basic_[cp] == 0) basic_[cp] = bytes;
    } else {
      astral_forms_.emplace_back(cp, bytes);
    }
  };
  for (unsigned b = 0x80; b < 256; ++b) {
    const std::uint32_t cp = read32(data.singles, b);
    // The bound drops kNoCharacter and the lead markers. Bytes below 0x80 are written by encode
    // directly.
    if (cp < 0x110000) take(cp, b);
  }
  for (unsigned lead = 0x80; !data.pairs.empty() && lead < 256; ++lead)
    for (unsigned trail = 0x40; trail < 256; ++trail)
      if (const std::uint32_t cp = read16(data.pairs, (lead - 0x80) * 192 + (trail - 0x40)))
        take(cp, lead | trail << 8);
  for (unsigned second = 0xA1; !data.triples.empty() && second <= 0xFE; ++second)
    for (unsigned third = 0xA1; third <= 0xFE; ++third)
      if (const std::uint32_t cp = read16(data.triples, (second - 0xA1) * 94 + (third - 0xA1)))
        take(cp, 0x8F | second << 8 | third << 16);
  for (const ByteForm& form : data.astral) take(form.code_point, form.bytes);
  // The basic-plane part of a range is entered code point by code point, and the rest stays a
  // range. Example: first_code_point 0xFFFE with count 5 and first_index 100 enters U+FFFE and
  // U+FFFF and keeps {0x10000, 3, 102}.
  for (const FourByteRange& range : data.four_byte) {
    std::uint32_t i = 0;
    for (; i < range.count && range.first_code_point + i < 0x10000; ++i)
      take(range.first_code_point + i, four_byte_form(range.first_index + i));
    if (i < range.count)
      astral_ranges_.push_back(
          {range.first_code_point + i, range.count - i, range.first_index + i});
  }
  // The first form of each astral code point, as for the others.
  const auto by_code_point = [](const auto& a, const auto& b) { return a.first < b.first; };
  // stable_sort keeps the order taken among equal code points, so unique then keeps the
  // first-taken form of each.
  std::stable_sort(astral_forms_.begin(), astral_forms_.end(), by_code_point);
  astral_forms_.erase(std::unique(astral_forms_.begin(), astral_forms_.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      astral_forms_.end());
  // Where several forms stand for one code point, the one iconv's encoder writes.
  for (const ByteForm& form : data.preferred) {
    if (form.code_point < 0x10000) {
      basic_[form.code_point] = form.bytes;
      continue;
    }
    // Replacing or inserting at the sorted position keeps astral_forms_ sorted for encode's binary
    // search.
    const auto at = std::lower_bound(astral_forms_.begin(), astral_forms_.end(),
                                     std::pair{form.code_point, 0u}, by_code_point);
    if (at != astral_forms_.end() && at->first == form.code_point)
      at->second = form.bytes;
    else
      astral_forms_.insert(at, {form.code_point, form.bytes});
  }
  // Sorted so that encode can find a range by upper_bound.
  std::sort(astral_ranges_.begin(), astral_ranges_.end(),
            [](const AstralRange& a, const AstralRange& b) {
              return a.first_code_point < b.first_code_point;
            });
}

std::size_t CharsetEncoder::encode(char32_t cp, unsigned char* out) const {
  // ASCII passes through as itself. This includes code point 0, which basic_ could not tell apart
  // from having no form.
  if (cp < 0x80) {
    out[0] = static_cast<unsigned char>(cp);
    return 1;
  }
  std::uint32_t bytes = 0;
  if (cp < 0x10000) {
    bytes = basic_[cp];
  } else {
    // Explicit astral forms are searched first, so they win over a four-byte range covering the
    // same code point.
    const auto form =
        std::lower_bound(astral_forms_.begin(), astral_forms_.end(), static_cast<std::uint32_t>(cp),
                         [](const auto& entry, std::uint32_t c) { return entry.first < c; });
    if (form != astral_forms_.end() && form->first == cp) {
      bytes = form->second;
    } else {
      // Like four_byte_code_point: the last range starting at or below cp, used only if cp lies
      // within its count.
      const auto after = std::upper_bound(
          astral_ranges_.begin(), astral_ranges_.end(), static_cast<std::uint32_t>(cp),
          [](std::uint32_t c, const AstralRange& range) { return c < range.first_code_point; });
      if (after != astral_ranges_.begin()) {
        const AstralRange& range = *(after - 1);
        if (cp - range.first_code_point < range.count)
          bytes = four_byte_form(range.first_index + (cp - range.first_code_point));
      }
    }
  }
  std::size_t length = 0;
  // Writes bytes lowest first until the rest is 0. No byte of a form is 0, so this counts the
  // form's length, and no form gives 0. Example: 0xA1B0 writes B0, A1 and returns 2.
  for (; bytes != 0; bytes >>= 8) out[length++] = static_cast<unsigned char>(bytes & 0xFF);
  return length;
}

namespace {

// Each codec is built by its first caller. call_once makes concurrent first calls wait for that
// single construction, and a throwing constructor leaves the flag unset so that a later call
// retries. The codecs live in function statics until the program ends, so returned references stay
// valid. Each Codec type gets its own arrays.
template <typename Codec>
const Codec& codec_of(Charset charset) {
  static std::array<std::once_flag, kCharsetCount> made;
  static std::array<std::optional<Codec>, kCharsetCount> codecs;
  // The enum's value indexes the arrays of kCharsetCount entries.
  const auto i = static_cast<std::size_t>(charset);
  std::call_once(made[i], [&] { codecs[i].emplace(charset); });
  return *codecs[i];
}

}  // namespace

const CharsetDecoder& charset_decoder(Charset charset) {
  return codec_of<CharsetDecoder>(charset);
}

const CharsetEncoder& charset_encoder(Charset charset) {
  return codec_of<CharsetEncoder>(charset);
}

}  // namespace quillmere
