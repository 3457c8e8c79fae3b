// Plain replacement: exact byte-for-byte search on UTF-8, which matches code point by
// code point because both texts are valid UTF-8.
#include "engine/plain_replace.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/large_buffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmere {

namespace {

// Whether the bytes between the first and the last of needle match at `at` (the first
// and last were compared already). Short needles, the common case, compare inline.
inline bool same_middle(const char* at, std::string_view needle) {
  const size_t n = needle.size();
  if (n > 16) return std::memcmp(at + 1, needle.data() + 1, n - 2) == 0;
  for (size_t i = 1; i + 1 < n; ++i)
    if (at[i] != needle[i]) return false;
  return true;
}

// Copies a replacement into place; short ones, the common case, without a call.
inline void copy_small(char* to, std::string_view text) {
  if (text.size() > 16) {
    std::memcpy(to, text.data(), text.size());
    return;
  }
  for (size_t i = 0; i < text.size(); ++i) to[i] = text[i];
}

// Calls on_hit(position) for every occurrence of needle (not empty) at or after from,
// left to right without overlap, until on_hit returns false. One sweep: the search state
// is not set up again for each hit, which matters when hits are dense (a common
// character every few dozen bytes). Sixteen candidate starts are looked at a time: a
// start survives when both the needle's first and its last byte are where they should be.
template <typename OnHit>
void scan_occurrences(std::string_view text, std::string_view needle, size_t from, OnHit&& on_hit) {
  const size_t n = needle.size();
  if (text.size() < n || from > text.size() - n) return;
  const char* base = text.data();
  const char* end = base + text.size();
  const char* p = base + from;
  if (n == 1) {
    while (const void* hit = std::memchr(p, needle[0], static_cast<size_t>(end - p))) {
      p = static_cast<const char*>(hit);
      if (!on_hit(static_cast<size_t>(p - base))) return;
      ++p;
    }
    return;
  }
  const char* last_start = end - n;
  const char* next_allowed = p;  // the first start after the previous occurrence
  const size_t k = n - 1;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(needle[0]);
  const __m128i last = _mm_set1_epi8(needle[k]);
  for (; last_start - p >= 15; p += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    while (mask != 0) {
      const char* at = p + __builtin_ctz(mask);
      mask &= mask - 1;
      if (at < next_allowed || !same_middle(at, needle)) continue;
      if (!on_hit(static_cast<size_t>(at - base))) return;
      next_allowed = at + n;
    }
  }
  if (p < next_allowed) p = next_allowed;
#endif
  for (; p <= last_start; ++p) {
    if (*p == needle[0] && p[k] == needle[k] && same_middle(p, needle)) {
      if (!on_hit(static_cast<size_t>(p - base))) return;
      p += k;  // the loop adds the last one
    }
  }
}

template <typename OnHit>
void for_each_occurrence(std::string_view text, std::string_view needle, size_t from,
                         OnHit&& on_hit) {
  scan_occurrences(text, needle, from, [&](size_t at) {
    on_hit(at);
    return true;
  });
}

}  // namespace

std::size_t find_text(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (from > haystack.size()) return std::string_view::npos;
  if (needle.empty()) return from;
  size_t found = std::string_view::npos;
  scan_occurrences(haystack, needle, from, [&](size_t at) {
    found = at;
    return false;
  });
  return found;
}

bool replace_plain(std::string& text, std::string_view find, std::string_view replace) {
  if (replace.size() > find.size()) {
    auto replaced = replace_plain_copy(text, find, replace);
    if (!replaced) return false;
    text = std::move(*replaced);
    return true;
  }
  // In place: the write position never passes the read position, and the sweep only
  // looks at bytes at or after the read position.
  char* data = text.data();
  size_t write = 0;
  size_t read = 0;
  bool any = false;
  const bool same_length = replace.size() == find.size();
  for_each_occurrence(text, find, 0, [&](size_t hit) {
    any = true;
    if (same_length) {
      copy_small(data + hit, replace);
      return;
    }
    if (write != read) std::memmove(data + write, data + read, hit - read);
    write += hit - read;
    std::memcpy(data + write, replace.data(), replace.size());
    write += replace.size();
    read = hit + find.size();
  });
  if (!any || same_length) return any;
  if (write != read) std::memmove(data + write, data + read, text.size() - read);
  text.resize(write + (text.size() - read));
  return true;
}

std::optional<std::string> replace_plain_copy(std::string_view text, std::string_view find,
                                              std::string_view replace) {
  const size_t first = find_text(text, find);
  if (first == std::string::npos) return std::nullopt;
  // The copy is sized for its longest possible length first and filled through a
  // pointer, not by one append per piece.
  std::vector<size_t> hits;
  size_t longest = text.size();
  if (replace.size() > find.size()) {
    for_each_occurrence(text, find, first, [&](size_t hit) { hits.push_back(hit); });
    longest += hits.size() * (replace.size() - find.size());
  }
  std::string out;
  reserve_large(out, longest);
  out.resize(longest);
  char* to = out.data();
  size_t read = 0;
  auto copy_up_to = [&](size_t at) {
    std::memcpy(to, text.data() + read, at - read);
    to += at - read;
    copy_small(to, replace);
    to += replace.size();
    read = at + find.size();
  };
  if (hits.empty()) {
    for_each_occurrence(text, find, first, copy_up_to);
  } else {
    for (size_t at : hits) copy_up_to(at);
  }
  std::memcpy(to, text.data() + read, text.size() - read);
  to += text.size() - read;
  out.resize(static_cast<size_t>(to - out.data()));
  return out;
}

}  // namespace quillmere
