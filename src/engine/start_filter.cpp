// A start filter for patterns with Unicode classes at their start.
//
// The engine is asked, for every code point below U+10000, whether a match could start
// with it: an anchored partial match against that one character. A "no" is final: if a
// match existed in a longer text starting with that character, the same attempt on the
// character alone would have run off its end and reported a partial match. That holds
// only when the attempt sees nothing before its start, so patterns that look behind
// (\b, look-behind, \A), use \G or backtracking verbs get no filter. Code points from
// U+10000 up are always candidates.
#include "engine/start_filter.h"

#include "text/utf8_encode.h"

#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define QUILLMERE_HAVE_SHUFTI 1
#endif

namespace quillmere {

namespace {

// The filter pays off only when most bytes of ordinary text are skipped.
constexpr int kMaxStopBytes = 48;

#ifdef QUILLMERE_HAVE_SHUFTI
bool has_ssse3() {
  static const bool supported = __builtin_cpu_supports("ssse3");
  return supported;
}

// The first place in [p, end) that the nibble tables admit and `accept` confirms, or end.
// Stops that are not confirmed are passed over inside the vector loop, so that frequent
// near misses (full-width punctuation next to full-width digits, say) stay cheap.
template <typename Accept>
__attribute__((target("ssse3"))) const unsigned char* shufti_scan(const unsigned char* p,
                                                                  const unsigned char* end,
                                                                  const uint8_t* low,
                                                                  const uint8_t* high,
                                                                  const Accept& accept) {
  const __m128i low_table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low));
  const __m128i high_table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i zero = _mm_setzero_si128();
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lo = _mm_shuffle_epi8(low_table, _mm_and_si128(v, nibble));
    const __m128i hi = _mm_shuffle_epi8(high_table, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
    unsigned hits =
        ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(lo, hi), zero))) &
        0xFFFFu;
    while (hits != 0) {
      const unsigned char* at = p + __builtin_ctz(hits);
      if (accept(at)) return at;
      hits &= hits - 1;
    }
  }
  for (; p < end; ++p) {
    if ((low[*p & 0x0F] & high[*p >> 4]) != 0 && accept(p)) return p;
  }
  return end;
}
#endif

}  // namespace

std::optional<StartFilter> StartFilter::build(std::string_view pattern, const pcre2_code* anchored,
                                              pcre2_match_context* context) {
  uint32_t look_behind = 0;
  pcre2_pattern_info(anchored, PCRE2_INFO_MAXLOOKBEHIND, &look_behind);
  if (look_behind != 0) return std::nullopt;
  if (pattern.find("\\G") != std::string_view::npos || pattern.find("(*") != std::string_view::npos)
    return std::nullopt;

  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match_data(
      pcre2_match_data_create_from_pattern(anchored, nullptr), pcre2_match_data_free);
  if (!match_data) return std::nullopt;
  StartFilter filter;
  std::array<bool, 256> lead_any{};
  unsigned char subject[4];
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const size_t length = encode_utf8(cp, subject);
    const int rc = pcre2_match(anchored, subject, length, 0,
                               PCRE2_PARTIAL_HARD | PCRE2_NO_UTF_CHECK, match_data.get(), context);
    const bool may_start = rc != PCRE2_ERROR_NOMATCH;  // a match, a partial match, or unsure
    filter.bmp_[cp] = may_start;
    if (may_start) lead_any[subject[0]] = true;
  }
  int stops = 0;
  for (unsigned b = 0; b < 256; ++b) {
    filter.byte_set_[b] = b >= 0xF0 ? b <= 0xF4 : lead_any[b];
    stops += filter.byte_set_[b];
  }
  if (stops > kMaxStopBytes) return std::nullopt;

  // Nibble tables: one bucket per distinct set of low nibbles; beyond eight distinct sets
  // the rest share the last bucket, which admits more bytes than needed (each stop is
  // checked exactly afterwards).
  std::vector<uint16_t> buckets;
  for (unsigned high = 0; high < 16; ++high) {
    uint16_t lows = 0;
    for (unsigned low = 0; low < 16; ++low)
      if (filter.byte_set_[high << 4 | low]) lows = static_cast<uint16_t>(lows | 1u << low);
    if (lows == 0) continue;
    size_t bucket = 0;
    while (bucket < buckets.size() && buckets[bucket] != lows) ++bucket;
    if (bucket == buckets.size()) {
      if (buckets.size() < 8) {
        buckets.push_back(lows);
      } else {
        bucket = 7;
        buckets[7] = static_cast<uint16_t>(buckets[7] | lows);
      }
    }
    filter.high_nibble_[high] = static_cast<uint8_t>(filter.high_nibble_[high] | 1u << bucket);
  }
  for (size_t bucket = 0; bucket < buckets.size(); ++bucket)
    for (unsigned low = 0; low < 16; ++low)
      if (buckets[bucket] & (1u << low))
        filter.low_nibble_[low] = static_cast<uint8_t>(filter.low_nibble_[low] | 1u << bucket);
  return filter;
}

bool StartFilter::may_start_with(char32_t cp) const {
  return cp >= 0x10000 || bmp_[cp];
}

bool StartFilter::candidate_at(const unsigned char* p, const unsigned char* end) const {
  const unsigned char b = *p;
  if (b < 0x80) return bmp_[b];
  if (b < 0xC2) return false;  // not the start of a character
  if (b >= 0xF0) return true;
  if (b < 0xE0) return end - p >= 2 && bmp_[static_cast<char32_t>((b & 0x1F) << 6 | (p[1] & 0x3F))];
  return end - p >= 3 &&
         bmp_[static_cast<char32_t>((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F))];
}

size_t StartFilter::next_candidate(std::string_view text, size_t from) const {
  const auto* base = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = base + text.size();
  const unsigned char* p = base + from;
  auto accept = [this, end](const unsigned char* at) {
    return byte_set_[*at] && candidate_at(at, end);
  };
#ifdef QUILLMERE_HAVE_SHUFTI
  if (has_ssse3())
    return static_cast<size_t>(
        shufti_scan(p, end, low_nibble_.data(), high_nibble_.data(), accept) - base);
#endif
  while (p < end && !accept(p)) ++p;
  return static_cast<size_t>(p - base);
}

}  // namespace quillmere
