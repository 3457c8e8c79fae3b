// Unifying line breaks: CR LF and a lone CR each become one LF, in place, 32 bytes at a
// time where the processor has AVX2.
#include "text/line_breaks.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLMERE_UNIFY_AVX2 1
#endif

namespace quillmere {

namespace {

// After a CR at p[-1]: past the LF of a CR LF; notes a CR that ends the piece.
inline const char* after_cr_at(const char* p, const char* end, bool& after_cr) {
  if (p == end) {
    after_cr = true;
  } else if (*p == '\n') {
    ++p;
  }
  return p;
}

#if defined(QUILLMERE_UNIFY_AVX2)
// Blocks of 32 bytes from p to out (out never ahead of p): a block without a CR is stored
// whole; one with a CR is stored too, and what follows its first CR is then taken again
// from behind that line break, so that in a text of lines each break costs one more
// block. In place (`out` in the same bytes, behind p) a block stored whole could overwrite
// bytes not read yet, so there only the bytes before the CR move. Returns whether a CR
// was met; p and out stop less than 32 bytes before end.
template <bool kInPlace>
__attribute__((target("avx2"))) bool unify_blocks_avx2(const char*& p, const char* end, char*& out,
                                                       bool& after_cr) {
  const __m256i cr = _mm256_set1_epi8('\r');
  bool changed = false;
  while (end - p >= 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, cr)));
    if (mask == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), block);
      p += 32;
      out += 32;
      continue;
    }
    const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
    if (!kInPlace || out == p) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), block);
    } else {
      std::memmove(out, p, at);
    }
    out[at] = '\n';
    out += at + 1;
    p = after_cr_at(p + at + 1, end, after_cr);
    changed = true;
  }
  return changed;
}
#endif

// Unifies [p, end) into out: with kInPlace p itself or before it in the same bytes, else
// another buffer with room for end - p bytes. Returns where out ends; `changed` is set
// when a CR was met.
template <bool kInPlace>
char* unify(const char* p, const char* const end, char* out, bool& after_cr, bool& changed) {
  if (p == end) return out;
  if (after_cr) {
    after_cr = false;
    if (*p == '\n') ++p;
  }
#if defined(QUILLMERE_UNIFY_AVX2)
  if (cpu_has_avx2() && unify_blocks_avx2<kInPlace>(p, end, out, after_cr)) changed = true;
#endif
  while (p < end) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    const size_t keep = static_cast<size_t>((cr ? cr : end) - p);
    if (out != p && keep > 0) std::memmove(out, p, keep);
    out += keep;
    if (!cr) break;
    *out++ = '\n';
    changed = true;
    p = after_cr_at(cr + 1, end, after_cr);
  }
  return out;
}

}  // namespace

void LineBreakUnifier::append(std::string_view piece, std::string& out) {
  const size_t before = out.size();
  out.resize(before + piece.size());
  out.resize(before + unify_into(piece, out.data() + before));
}

size_t LineBreakUnifier::unify_into(std::string_view piece, char* out) {
  return static_cast<size_t>(
      unify<false>(piece.data(), piece.data() + piece.size(), out, after_cr_, changed_) - out);
}

void unify_line_breaks(std::string& text) {
  bool after_cr = false;
  bool changed = false;
  char* const data = text.data();
  text.resize(
      static_cast<size_t>(unify<true>(data, data + text.size(), data, after_cr, changed) - data));
}

namespace {

// Scalar: from p on, with `cr_before` telling whether the byte before p was a CR.
bool only_crlf_from(const char* p, const char* end, bool cr_before) {
  for (; p < end; ++p) {
    if ((*p == '\n') != cr_before) return false;
    cr_before = *p == '\r';
  }
  return !cr_before;
}

#if defined(QUILLMERE_UNIFY_AVX2)
// 64 bytes at a time: the LFs must stand exactly one place behind the CRs.
__attribute__((target("avx2"))) bool only_crlf_avx2(const char* p, const char* end) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  uint64_t carry = 0;  // 1 when the byte before the block was a CR
  for (; end - p >= 64; p += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const uint64_t crs =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, cr))) |
        static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, cr))))
            << 32;
    const uint64_t lfs =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lf))) |
        static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf))))
            << 32;
    if (lfs != (crs << 1 | carry)) return false;
    carry = crs >> 63;
  }
  return only_crlf_from(p, end, carry != 0);
}
#endif

}  // namespace

bool has_only_crlf_breaks(std::string_view text) {
#if defined(QUILLMERE_UNIFY_AVX2)
  if (cpu_has_avx2()) return only_crlf_avx2(text.data(), text.data() + text.size());
#endif
  return only_crlf_from(text.data(), text.data() + text.size(), false);
}

}  // namespace quillmere

namespace quillmere {

std::optional<LineBreak> first_line_break(std::string_view bytes, bool at_end) {
  const std::size_t at = bytes.find_first_of("\r\n");
  if (at == std::string_view::npos) return at_end ? std::optional(LineBreak::none) : std::nullopt;
  if (bytes[at] == '\n') return LineBreak::lf;
  if (at + 1 < bytes.size()) return bytes[at + 1] == '\n' ? LineBreak::crlf : LineBreak::cr;
  return at_end ? std::optional(LineBreak::cr) : std::nullopt;
}

std::optional<LineBreak> first_utf16_line_break(std::string_view bytes, bool big_endian,
                                                bool at_end) {
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const int u = unit(2 * i);
    if (u == '\n') return LineBreak::lf;
    if (u != '\r') continue;
    if (i + 1 < units) return unit(2 * i + 2) == '\n' ? LineBreak::crlf : LineBreak::cr;
    return at_end ? std::optional(LineBreak::cr) : std::nullopt;
  }
  return at_end ? std::optional(LineBreak::none) : std::nullopt;
}

}  // namespace quillmere
