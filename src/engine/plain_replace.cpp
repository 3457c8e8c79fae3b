// Plain replacement: exact byte-for-byte search on UTF-8, which matches code point by
// code point because both texts are valid UTF-8.
#include "engine/plain_replace.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "text/cpu_features.h"
#include "text/large_buffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLMERE_SCAN_AVX2 1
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

#if defined(QUILLMERE_SCAN_AVX2)
// The loop of scan_occurrences below with 32 candidate starts at a time, where the
// processor has AVX2: from p while a whole block of starts lies before last_start. Returns
// false once on_hit asked to stop.
template <typename OnHit>
__attribute__((target("avx2"))) bool scan_blocks_avx2(const char* base, const char*& p,
                                                      const char* last_start,
                                                      const char*& next_allowed,
                                                      std::string_view needle, OnHit& on_hit) {
  const size_t n = needle.size();
  const size_t k = n - 1;
  const __m256i first = _mm256_set1_epi8(needle[0]);
  const __m256i last = _mm256_set1_epi8(needle[k]);
  for (; last_start - p >= 31; p += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
    unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
    while (mask != 0) {
      const char* at = p + __builtin_ctz(mask);
      mask &= mask - 1;
      if (at < next_allowed || !same_middle(at, needle)) continue;
      if (!on_hit(static_cast<size_t>(at - base))) return false;
      next_allowed = at + n;
    }
  }
  return true;
}
#endif

// Calls on_hit(position) for every occurrence of needle (not empty) at or after from,
// left to right without overlap, until on_hit returns false. One sweep: the search state
// is not set up again for each hit, which matters when hits are dense (a common
// character every few dozen bytes). Sixteen candidate starts are looked at a time (with
// AVX2 thirty-two): a start survives when both the needle's first and its last byte are
// where they should be.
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
#if defined(QUILLMERE_SCAN_AVX2)
  if (cpu_has_avx2() && !scan_blocks_avx2(base, p, last_start, next_allowed, needle, on_hit))
    return;
#endif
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

#if defined(QUILLMERE_SCAN_AVX2)
// Whether two occurrences of text can overlap: a proper prefix of it is also its suffix
// ("aa", "aba"). Then which of them count depends on the left-to-right order; otherwise
// every place where text matches is an occurrence.
bool can_overlap_itself(std::string_view text) {
  for (size_t size = 1; size < text.size(); ++size)
    if (text.substr(0, size) == text.substr(text.size() - size)) return true;
  return false;
}

// The longest find text the writers below take: they compare each of its bytes at every
// start.
constexpr size_t kDenseLongest = 8;

// The match marks of a block moved J bytes up, those of the previous block coming in at
// the bottom (`carry` holds its upper half and the block's lower half): the bytes that lie
// J bytes into an occurrence.
template <size_t J>
__attribute__((target("avx2"))) inline __m256i moved_up(__m256i marks, __m256i carry) {
  if constexpr (J == 0) {
    return marks;
  } else {
    return _mm256_alignr_epi8(marks, carry, 16 - J);
  }
}

// The starts among 32 at p where all N bytes of find (in `want`, one byte per vector) match.
template <size_t N, size_t... J>
__attribute__((target("avx2"))) inline __m256i match_marks(const char* p, const __m256i* want,
                                                           std::index_sequence<J...>) {
  __m256i marks = _mm256_set1_epi8(-1);
  ((marks = _mm256_and_si256(
        marks,
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + J)), want[J]))),
   ...);
  return marks;
}

// Writes in[at, size) to out with every occurrence of find (N bytes, no two occurrences
// overlapping, none starting before `at`) replaced by replace of the same length, and
// returns how many there were. No branch depends on the text: 32 starts at a time, each
// marked where all N bytes match, and each byte J into a marked start is turned into the
// replacement's byte by flipping the bits in which find's and replace's byte J differ.
// Hits every few dozen bytes cost nothing extra.
template <size_t N, size_t... J>
__attribute__((target("avx2"))) size_t replace_dense_avx2(const char* in, char* out, size_t at,
                                                          size_t size, const char* find,
                                                          const char* replace,
                                                          std::index_sequence<J...>) {
  const __m256i want[N] = {_mm256_set1_epi8(find[J])...};
  const __m256i flip[N] = {_mm256_set1_epi8(static_cast<char>(find[J] ^ replace[J]))...};
  __m256i before = _mm256_setzero_si256();  // the previous block's marks
  size_t count = 0;
  size_t p = at;
  for (; p + N + 31 <= size; p += 32) {
    const __m256i marks = match_marks<N>(in + p, want, std::index_sequence<J...>{});
    count +=
        static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(marks))));
    const __m256i carry = _mm256_permute2x128_si256(before, marks, 0x21);
    __m256i change = _mm256_setzero_si256();
    ((change = _mm256_or_si256(change, _mm256_and_si256(moved_up<J>(marks, carry), flip[J]))), ...);
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + p));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + p), _mm256_xor_si256(bytes, change));
    before = marks;
  }
  // The last few starts one by one; an occurrence in the last block may reach past p.
  std::memcpy(out + p, in + p, size - p);
  if (p != at) {
    for (unsigned last = static_cast<unsigned>(_mm256_movemask_epi8(before)); last != 0;
         last &= last - 1) {
      const size_t start = p - 32 + static_cast<size_t>(__builtin_ctz(last));
      if (start + N > p) std::memcpy(out + start, replace, N);
    }
  }
  for (; p + N <= size; ++p) {
    if (std::memcmp(in + p, find, N) == 0) {
      std::memcpy(out + p, replace, N);
      ++count;
      p += N - 1;
    }
  }
  return count;
}

// Writes in[at, size) to out with every occurrence of find (N bytes, no two occurrences
// overlapping, none starting before `at`) replaced by the shorter replace (`replace` is
// readable for 32 bytes), and returns how many bytes it wrote; `count` is raised by the
// occurrences. Each stretch between occurrences goes in one unaligned 32-byte copy and
// each replacement in another, with no branch but the one per occurrence: from the cursor
// `read`, which never lies more than a block behind, a copy of 32 bytes always reaches the
// next occurrence in the block. Up to 32 bytes past the result are written; nothing is read
// past `size`.
template <size_t N, size_t... J>
__attribute__((target("avx2"))) size_t replace_shrinking_avx2(const char* in, char* out, size_t at,
                                                              size_t size, const char* find,
                                                              const char* replace,
                                                              size_t replace_size, size_t& count,
                                                              std::index_sequence<J...> bytes) {
  const __m256i want[N] = {_mm256_set1_epi8(find[J])...};
  const __m256i replacement = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(replace));
  size_t read = at;  // what of in is written, up to there
  size_t used = at;  // the end of what is written
  size_t p = at;
  for (; p + N + 64 <= size; p += 32) {  // reads up to p + N + 63
    for (unsigned marks =
             static_cast<unsigned>(_mm256_movemask_epi8(match_marks<N>(in + p, want, bytes)));
         marks != 0; marks &= marks - 1) {
      const size_t hit = p + static_cast<size_t>(__builtin_ctz(marks));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + used),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + read)));
      used += hit - read;
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + used), replacement);
      used += replace_size;
      read = hit + N;
      ++count;
    }
    // The rest of the block; when an occurrence reaches past it, the copy is overwritten.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + used),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + read)));
    const size_t block_end = p + 32;
    used += read < block_end ? block_end - read : 0;
    read = std::max(read, block_end);
  }
  for (size_t hit = read; hit + N <= size; ++hit) {  // the last starts one by one
    if (std::memcmp(in + hit, find, N) != 0) continue;
    std::memcpy(out + used, in + read, hit - read);
    used += hit - read;
    std::memcpy(out + used, replace, replace_size);
    used += replace_size;
    read = hit + N;
    hit = read - 1;
    ++count;
  }
  std::memcpy(out + used, in + read, size - read);
  return used + (size - read);
}

// The end of the occurrence of find that reaches into the last find.size() - 1 bytes of
// text (those held back), or 0 when none does. For a find text that cannot overlap itself,
// whose occurrences are all the places where it matches; at most one of them does, none
// starting before `from`.
size_t end_in_held_back(std::string_view text, std::string_view find, size_t from) {
  const size_t n = find.size();
  const size_t lowest = std::max(from, text.size() + 2 > 2 * n ? text.size() + 2 - 2 * n : 0);
  for (size_t at = text.size() - n + 1; at-- > lowest;)
    if (text.compare(at, n, find) == 0) return at + n;
  return 0;
}

// replace_dense_avx2 for a find text of `size` bytes (1 to kDenseLongest).
size_t replace_dense(size_t size, const char* in, char* out, size_t at, size_t end,
                     const char* find, const char* replace) {
  switch (size) {
#define QUILLMERE_DENSE_CASE(n) \
  case n:                       \
    return replace_dense_avx2<n>(in, out, at, end, find, replace, std::make_index_sequence<n>{});
    QUILLMERE_DENSE_CASE(1)
    QUILLMERE_DENSE_CASE(2)
    QUILLMERE_DENSE_CASE(3)
    QUILLMERE_DENSE_CASE(4)
    QUILLMERE_DENSE_CASE(5)
    QUILLMERE_DENSE_CASE(6)
    QUILLMERE_DENSE_CASE(7)
    QUILLMERE_DENSE_CASE(8)
#undef QUILLMERE_DENSE_CASE
  }
  return 0;  // not reached: the stage checks the size
}

// replace_shrinking_avx2 for a find text of `size` bytes (1 to kDenseLongest).
size_t replace_shrinking(size_t size, const char* in, char* out, size_t at, size_t end,
                         const char* find, const char* replace, size_t replace_size,
                         size_t& count) {
  switch (size) {
#define QUILLMERE_SHRINKING_CASE(n)                                                        \
  case n:                                                                                  \
    return replace_shrinking_avx2<n>(in, out, at, end, find, replace, replace_size, count, \
                                     std::make_index_sequence<n>{});
    QUILLMERE_SHRINKING_CASE(1)
    QUILLMERE_SHRINKING_CASE(2)
    QUILLMERE_SHRINKING_CASE(3)
    QUILLMERE_SHRINKING_CASE(4)
    QUILLMERE_SHRINKING_CASE(5)
    QUILLMERE_SHRINKING_CASE(6)
    QUILLMERE_SHRINKING_CASE(7)
    QUILLMERE_SHRINKING_CASE(8)
#undef QUILLMERE_SHRINKING_CASE
  }
  return 0;  // not reached: the stage checks the size
}
#endif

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

PlainReplaceStage::PlainReplaceStage(std::string_view find, std::string_view replace,
                                     size_t step_bound)
    : find_(find), replace_(replace), step_bound_(step_bound), replace_block_(replace_) {
  replace_block_.resize(std::max(replace_block_.size(), kSpare));
#if defined(QUILLMERE_SCAN_AVX2)
  if (cpu_has_avx2() && find.size() <= kDenseLongest && replace.size() <= find.size() &&
      !can_overlap_itself(find))
    dense_ = replace.size() == find.size() ? Dense::same_length : Dense::shrinking;
#endif
}

SettledText PlainReplaceStage::step(std::string_view piece, bool last) {
  SettledText settled;
  const size_t undecided = find_.size() - 1;
  if (pending_.empty()) {
    settled.add(process(piece, last, 0, settled.consumed));
    return settled;
  }
  if (piece.size() <= undecided) {  // too little to settle anything held back
    pending_.append(piece);
    size_t ignored = 0;
    settled.add(process(pending_, last, 0, ignored));
    settled.consumed = piece.size();
    return settled;
  }
  // Occurrences that start in the held-back bytes are settled by the first bytes of the
  // piece; the rest of the piece is then worked on where it lies, not copied.
  const std::string junction = pending_ + std::string(piece.substr(0, undecided));
  const size_t held = pending_.size();
  size_t used = 0;
  size_t read = 0;
  ensure_room(junction.size() + replace_.size());
  scan_occurrences(junction, find_, 0, [&](size_t at) {
    if (at >= held) return false;
    used = emit(used, junction.substr(read, at - read));
    used = emit(used, replace_);
    ++replacements_;
    read = at + find_.size();
    return true;
  });
  if (read < held) {
    used = emit(used, std::string_view(junction).substr(read, held - read));
    read = held;
  }
  pending_.clear();
  size_t rest_consumed = 0;
  const std::string_view rest = process(piece.substr(read - held), last, used, rest_consumed);
  settled.consumed = read - held + rest_consumed;
  if (rest.data() == out_.data() + used) {  // the rest went to the buffer behind the junction
    settled.add(std::string_view(out_.data(), used + rest.size()));
  } else {
    settled.add(std::string_view(out_.data(), used));
    settled.add(rest);
  }
  return settled;
}

void PlainReplaceStage::ensure_room(size_t size) {
  if (out_.size() < size + kSpare) out_.resize(size + kSpare);
}

size_t PlainReplaceStage::emit(size_t used, std::string_view text) {
  std::memcpy(out_.data() + used, text.data(), text.size());
  return used + text.size();
}

// Where occurrences lie a few dozen bytes apart, a call to copy each stretch between them
// costs more than the copy: a short stretch goes in whole blocks of 32 bytes, inline, when
// that many can be read from `from` (`readable`); up to 31 bytes past its end are written
// into the room to spare.
size_t PlainReplaceStage::emit_in_blocks(size_t used, const char* from, size_t size,
                                         size_t readable) {
  char* to = out_.data() + used;
  constexpr size_t kBlock = 32;
  const size_t whole = (size + kBlock - 1) & ~(kBlock - 1);
  if (whole <= kSpare * 4 && whole <= readable) {
    for (size_t at = 0; at < size; at += kBlock) std::memcpy(to + at, from + at, kBlock);
  } else {
    std::memcpy(to, from, size);
  }
  return used + size;
}

// Every occurrence that lies wholly in data is replaced. Whether one starts in the last
// find.size() - 1 bytes depends on what comes next, so those are held back, unless an
// occurrence covers them already or nothing more comes. One sweep finds and writes: until
// the first occurrence nothing is copied, and without one the settled part is handed back
// where it lies; otherwise the result is written into the buffer from `out_from` on. The
// buffer's bytes before `out_from` are kept. When the result would grow past the bound,
// data is taken only up to the first occurrence that would pass it (`consumed` says how
// far).
std::string_view PlainReplaceStage::process(std::string_view data, bool last, size_t out_from,
                                            size_t& consumed) {
  const bool from_pending = data.data() == pending_.data();
  const size_t undecided = find_.size() - 1;
  const size_t growth = replace_.size() > find_.size() ? replace_.size() - find_.size() : 0;
  const size_t held_from = data.size() > undecided ? data.size() - undecided : 0;
  size_t count = 0;
  size_t limit = data.size();
  size_t used = out_from;
  size_t read = 0;
  if (replace_.size() == find_.size()) {
    // The text keeps its length: at the first occurrence all of it is copied once, and each
    // occurrence then only has its bytes overwritten where it lies in the copy (dense
    // occurrences, a common character every few dozen bytes, cost a few bytes each).
    const size_t n = find_.size();
    bool written = false;
#if defined(QUILLMERE_SCAN_AVX2)
    if (dense_ == Dense::same_length) {
      written = true;
      // Up to the first occurrence the search is cheaper; from there on the text is written
      // with its occurrences replaced in one branch-free pass.
      const size_t first = find_text(data, find_);
      if (first != std::string_view::npos) {
        ensure_room(out_from + data.size());
        char* out = out_.data() + out_from;
        std::memcpy(out, data.data(), first);
        count =
            replace_dense(n, data.data(), out, first, data.size(), find_.data(), replace_.data());
        // Only an occurrence that reaches into the held-back bytes matters below.
        read = end_in_held_back(data, find_, first);
      }
    }
#endif
    if (!written)
      scan_occurrences(data, find_, 0, [&](size_t at) {
        if (count++ == 0) {
          ensure_room(out_from + data.size());
          std::memcpy(out_.data() + out_from, data.data(), data.size());
        }
        char* to = out_.data() + out_from + at;
        for (size_t i = 0; i < n; ++i) to[i] = replace_[i];
        read = at + n;
        return true;
      });
    if (count != 0) used = out_from + read;
  } else if (dense_ == Dense::shrinking) {
#if defined(QUILLMERE_SCAN_AVX2)
    // As with the same length, from the first occurrence on in one pass; the text written
    // stands for all of data, of which the held-back bytes are then taken off again.
    const size_t first = find_text(data, find_);
    if (first != std::string_view::npos) {
      const size_t n = find_.size();
      ensure_room(out_from + data.size());
      char* out = out_.data() + out_from;
      std::memcpy(out, data.data(), first);
      const size_t written =
          replace_shrinking(n, data.data(), out, first, data.size(), find_.data(),
                            replace_block_.data(), replace_.size(), count);
      read = std::max(end_in_held_back(data, find_, first), held_from);
      used = out_from + written - (data.size() - read);
    }
#endif
  } else {
    scan_occurrences(data, find_, 0, [&](size_t at) {
      const size_t after = used + (at - read) + replace_.size();
      if (growth != 0 && count != 0 && !from_pending && after > step_bound_) {
        limit = at;
        return false;
      }
      if (count == 0) {
        ensure_room(out_from + data.size() + (growth != 0 ? replace_.size() : 0));
      } else if (growth != 0 && after + kSpare > out_.size()) {
        ensure_room(std::max(after + (data.size() - at), out_.size() + out_.size() / 2));
      }
      ++count;
      used = emit_in_blocks(used, data.data() + read, at - read, data.size() - read);
      used = emit_in_blocks(used, replace_block_.data(), replace_.size(), replace_block_.size());
      read = at + find_.size();
      return true;
    });
  }
  consumed = limit;
  replacements_ += count;
  if (count == 0 && !from_pending) {
    const size_t settled = last ? data.size() : held_from;
    pending_.assign(data.substr(settled));
    return data.substr(0, settled);
  }
  const bool cut = limit < data.size();
  const size_t settled = cut || last ? limit : std::max(read, held_from);
  if (replace_.size() == find_.size() && count != 0) {
    used = out_from + settled;  // the copy holds all of data already
  } else {
    ensure_room(used + (settled - read));
    used = emit(used, data.substr(read, settled - read));
  }
  if (from_pending) {
    pending_.erase(0, settled);
  } else if (!cut) {
    pending_.assign(data.substr(settled));
  }
  return std::string_view(out_.data() + out_from, used - out_from);
}

PlainRuleChain::PlainRuleChain(const RuleSet& rules, TextSink& sink, size_t step_bound)
    : sink_(sink) {
  for (const Rule& rule : rules) {
    if (!rule.find.empty()) stages_.emplace_back(rule.find, rule.replace, step_bound);
  }
}

// Depth first: what a stage settles goes through all later stages before the stage is
// called again, so the runs it handed back are still valid when their turn comes. What a
// stage did not take yet waits below its results.
void PlainRuleChain::push(size_t stage, std::string_view text, bool last) {
  work_.clear();
  work_.push_back({stage, text, last});
  while (!work_.empty()) {
    const Work item = work_.back();
    work_.pop_back();
    if (item.stage == stages_.size()) {
      if (!item.text.empty()) sink_.write(item.text);
      continue;
    }
    const SettledText settled = stages_[item.stage].step(item.text, item.last);
    if (settled.consumed < item.text.size())
      work_.push_back({item.stage, item.text.substr(settled.consumed), item.last});
    for (size_t i = settled.count; i-- > 0;)
      work_.push_back({item.stage + 1, settled.runs[i], false});
  }
}

std::vector<size_t> PlainRuleChain::replacements() const {
  std::vector<size_t> counts;
  counts.reserve(stages_.size());
  for (const PlainReplaceStage& stage : stages_) counts.push_back(stage.replacements());
  return counts;
}

void PlainRuleChain::write(std::string_view piece) {
  if (!piece.empty()) push(0, piece, false);
}

// Each stage in turn lets go of what it holds back; that goes through the later stages,
// which still take more.
void PlainRuleChain::finish() {
  for (size_t stage = 0; stage < stages_.size(); ++stage) push(stage, {}, true);
  sink_.finish();
}

std::optional<std::string> replace_plain_copy(std::string_view text, std::string_view find,
                                              std::string_view replace) {
  if (find_text(text, find) == std::string::npos) return std::nullopt;
  std::string out;
  reserve_large(out, text.size());
  StringSink sink(out);
  PlainRuleChain chain({{std::string(find), std::string(replace)}}, sink);
  chain.write(text);
  chain.finish();
  return out;
}

}  // namespace quillmere
