// Strict UTF-8 validation: no overlong forms, no surrogates, nothing above U+10FFFF.
//
// Large inputs go through a vectorised check (32 bytes at a time with AVX2, 16 with
// SSSE3, after the lookup-table method of Keiser and Lemire); the scalar check handles
// the rest and machines without SSSE3.
#include "text/utf8_check.h"

#include <cstdint>
#include <cstring>

#include "text/ascii_run.h"
#include "text/cpu_features.h"
#include "text/utf8_lead_byte.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define QUILLMERE_HAVE_SSSE3_PATH 1
#endif

namespace quillmere {

namespace {

// Where the first sequence that is not valid UTF-8 starts in [p, end), or end.
const unsigned char* first_invalid_scalar(const unsigned char* p, const unsigned char* end) {
  while (p < end) {
    while (end - p >= 8 && all_ascii8(p)) p += 8;
    if (p == end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    const Utf8LeadByte lead = utf8_lead_byte(c);
    if (lead.length == 0) return p;
    const size_t need = lead.length - 1;
    if (static_cast<size_t>(end - p) <= need) return p;
    if (p[1] < lead.second_min || p[1] > lead.second_max) return p;
    for (size_t i = 2; i <= need; ++i)
      if ((p[i] & 0xC0) != 0x80) return p;
    p += need + 1;
  }
  return end;
}

#ifdef QUILLMERE_HAVE_SSSE3_PATH

// Error classes, one bit each, looked up from the high and low nibbles of a byte and
// the high nibble of the byte after it.
constexpr uint8_t kTooShort = 1 << 0;   // lead byte followed by a non-continuation
constexpr uint8_t kTooLong = 1 << 1;    // ASCII followed by a continuation
constexpr uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr uint8_t kTooLarge = 1 << 3;   // F4 90..BF, F5..FF
constexpr uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr uint8_t kTooLarge1000 = 1 << 6;
constexpr uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
constexpr uint8_t kTwoConts = 1 << 7;   // two continuations in a row
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

// Looked up by the high nibble of a byte.
alignas(16) constexpr uint8_t kByte1High[16] = {
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,  // ASCII
    kTwoConts,
    kTwoConts,
    kTwoConts,
    kTwoConts,                                           // 80..BF
    kTooShort | kOverlong2,                              // C0..CF
    kTooShort,                                           // D0..DF
    kTooShort | kOverlong3 | kSurrogate,                 // E0..EF
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4,  // F0..FF
};
// Looked up by the low nibble of the same byte.
alignas(16) constexpr uint8_t kByte1Low[16] = {
    kCarry | kOverlong3 | kOverlong2 | kOverlong4,
    kCarry | kOverlong2,
    kCarry,
    kCarry,
    kCarry | kTooLarge,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
};
// Looked up by the high nibble of the byte after it.
alignas(16) constexpr uint8_t kByte2High[16] = {
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,  // 80..8F
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,                   // 90..9F
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,                   // A0..AF
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,                   // B0..BF
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
};

inline __m128i load_table(const uint8_t* table) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(table));
}

__attribute__((target("ssse3"))) inline __m128i lookup16(__m128i nibbles, __m128i table) {
  return _mm_shuffle_epi8(table, nibbles);
}

__attribute__((target("ssse3"))) inline __m128i high_nibbles(__m128i v) {
  return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
}

// Validates [p, p + blocks * 16); returns the state needed to finish the check.
__attribute__((target("ssse3"))) bool check_blocks_ssse3(const unsigned char* p, size_t blocks) {
  const __m128i byte_1_high_table = load_table(kByte1High);
  const __m128i byte_1_low_table = load_table(kByte1Low);
  const __m128i byte_2_high_table = load_table(kByte2High);

  __m128i error = _mm_setzero_si128();
  __m128i previous = _mm_setzero_si128();
  for (size_t i = 0; i < blocks; ++i, p += 16) {
    const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(input) == 0 &&
        _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(0), previous)) == 0) {
      // All ASCII and nothing open from the block before.
      previous = input;
      continue;
    }
    const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
    const __m128i special = _mm_and_si128(
        _mm_and_si128(lookup16(high_nibbles(prev1), byte_1_high_table),
                      lookup16(_mm_and_si128(prev1, _mm_set1_epi8(0x0F)), byte_1_low_table)),
        lookup16(high_nibbles(input), byte_2_high_table));
    const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
    const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
    const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m128i must23 =
        _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    error = _mm_or_si128(error, _mm_xor_si128(must23, special));
    previous = input;
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) == 0xFFFF;
}

// The same check, 32 bytes at a time. The tables repeat in both 128-bit lanes, and the
// previous bytes cross the lane boundary through a permute.
__attribute__((target("avx2"))) bool check_blocks_avx2(const unsigned char* p, size_t blocks) {
  const __m256i byte_1_high_table = _mm256_broadcastsi128_si256(load_table(kByte1High));
  const __m256i byte_1_low_table = _mm256_broadcastsi128_si256(load_table(kByte1Low));
  const __m256i byte_2_high_table = _mm256_broadcastsi128_si256(load_table(kByte2High));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  __m256i error = _mm256_setzero_si256();
  __m256i previous = _mm256_setzero_si256();
  for (size_t i = 0; i < blocks; ++i, p += 32) {
    const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    if (_mm256_movemask_epi8(input) == 0 &&
        _mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_setzero_si256(), previous)) == 0) {
      previous = input;
      continue;
    }
    // The 32 bytes before each of input's bytes, shifted in from the previous block.
    const __m256i shifted = _mm256_permute2x128_si256(previous, input, 0x21);
    const __m256i prev1 = _mm256_alignr_epi8(input, shifted, 15);
    const __m256i prev2 = _mm256_alignr_epi8(input, shifted, 14);
    const __m256i prev3 = _mm256_alignr_epi8(input, shifted, 13);
    const __m256i special = _mm256_and_si256(
        _mm256_and_si256(_mm256_shuffle_epi8(byte_1_high_table,
                                             _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble)),
                         _mm256_shuffle_epi8(byte_1_low_table, _mm256_and_si256(prev1, nibble))),
        _mm256_shuffle_epi8(byte_2_high_table,
                            _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble)));
    const __m256i third = _mm256_subs_epu8(prev2, _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth =
        _mm256_subs_epu8(prev3, _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i must23 =
        _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    error = _mm256_or_si256(error, _mm256_xor_si256(must23, special));
    previous = input;
  }
  return _mm256_testz_si256(error, error) != 0;
}

#endif  // QUILLMERE_HAVE_SSSE3_PATH

}  // namespace

bool is_strict_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* end = p + bytes.size();
#ifdef QUILLMERE_HAVE_SSSE3_PATH
  if (bytes.size() >= 64 && cpu_has_ssse3()) {
    const size_t block_size = cpu_has_avx2() ? 32 : 16;
    const size_t blocks = bytes.size() / block_size;
    if (!(block_size == 32 ? check_blocks_avx2(p, blocks) : check_blocks_ssse3(p, blocks)))
      return false;
    // A character that runs past the last block is checked again in full from its lead
    // byte: the vector check only saw its beginning.
    const unsigned char* tail = p + blocks * block_size;
    for (int back = 0; back < 3 && tail > p && (tail[-1] & 0xC0) == 0x80; ++back) --tail;
    if (tail > p && tail[-1] >= 0xC0) --tail;
    return first_invalid_scalar(tail, end) == end;
  }
#endif
  return first_invalid_scalar(p, end) == end;
}

std::optional<std::size_t> find_invalid_utf8(std::string_view bytes) {
  // Valid text, the common case, takes the fast check; only a failure is searched for.
  if (is_strict_utf8(bytes)) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  return static_cast<std::size_t>(first_invalid_scalar(p, p + bytes.size()) - p);
}

}  // namespace quillmere
