// Plain replacement: exact byte-for-byte search on UTF-8, which matches code point by
// code point because both texts are valid UTF-8.
#include "engine/plain_replace.h"

#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmere {

std::size_t find_text(std::string_view haystack, std::string_view needle, std::size_t from) {
  constexpr size_t npos = std::string_view::npos;
  if (from > haystack.size()) return npos;
  if (needle.empty()) return from;
  if (haystack.size() - from < needle.size()) return npos;
  const char* base = haystack.data();
  const char* p = base + from;
  if (needle.size() == 1) {
    const void* hit = std::memchr(p, needle[0], haystack.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - base) : npos;
  }
  const char* last_start = base + haystack.size() - needle.size();
  const size_t k = needle.size() - 1;
#if defined(__SSE2__)
  // Sixteen candidate starts at a time: a start survives when both the needle's first
  // and its last byte are where they should be; survivors are checked in full.
  const __m128i first = _mm_set1_epi8(needle[0]);
  const __m128i last = _mm_set1_epi8(needle[k]);
  while (last_start - p >= 15) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    while (mask != 0) {
      const int bit = __builtin_ctz(mask);
      if (std::memcmp(p + bit + 1, needle.data() + 1, k - 1) == 0)
        return static_cast<size_t>(p + bit - base);
      mask &= mask - 1;
    }
    p += 16;
  }
#endif
  for (; p <= last_start; ++p) {
    if (*p == needle[0] && p[k] == needle[k] && std::memcmp(p, needle.data(), k) == 0)
      return static_cast<size_t>(p - base);
  }
  return npos;
}

namespace {

// All occurrences, left to right without overlap, starting with the one at first.
std::vector<size_t> all_occurrences(std::string_view text, std::string_view find, size_t first) {
  std::vector<size_t> hits;
  for (size_t hit = first; hit != std::string_view::npos;
       hit = find_text(text, find, hit + find.size()))
    hits.push_back(hit);
  return hits;
}

}  // namespace

bool replace_plain(std::string& text, std::string_view find, std::string_view replace) {
  size_t hit = find_text(text, find);
  if (hit == std::string::npos) return false;
  if (replace.size() > find.size()) {
    text = *replace_plain_copy(text, find, replace);
    return true;
  }
  // In place: the write position never passes the read position.
  char* data = text.data();
  size_t write = hit;
  size_t read = hit;
  while (hit != std::string::npos) {
    if (hit > read) {
      if (write != read) std::memmove(data + write, data + read, hit - read);
      write += hit - read;
    }
    std::memcpy(data + write, replace.data(), replace.size());
    write += replace.size();
    read = hit + find.size();
    hit = find_text(text, find, read);
  }
  if (write != read) std::memmove(data + write, data + read, text.size() - read);
  write += text.size() - read;
  text.resize(write);
  return true;
}

std::optional<std::string> replace_plain_copy(std::string_view text, std::string_view find,
                                              std::string_view replace) {
  size_t hit = find_text(text, find);
  if (hit == std::string::npos) return std::nullopt;
  std::string out;
  if (replace.size() > find.size()) {
    const std::vector<size_t> hits = all_occurrences(text, find, hit);
    out.reserve(text.size() + hits.size() * (replace.size() - find.size()));
    size_t read = 0;
    for (size_t at : hits) {
      out.append(text.substr(read, at - read));
      out.append(replace);
      read = at + find.size();
    }
    out.append(text.substr(read));
    return out;
  }
  out.reserve(text.size());
  size_t read = 0;
  while (hit != std::string::npos) {
    out.append(text.substr(read, hit - read));
    out.append(replace);
    read = hit + find.size();
    hit = find_text(text, find, read);
  }
  out.append(text.substr(read));
  return out;
}

}  // namespace quillmere
