// Output copies: stem + "OK" + extension beside the source, by default UTF-8 with CR LF.
#include "engine/output_copy.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "fs/file_io.h"
#include "text/utf8_bom.h"
#include "text/work_pool.h"

#include "text/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLMERE_CRLF_AVX2 1
#endif

namespace quillmere {

std::string output_copy_path(std::string_view input_path) {
  const size_t separator = input_path.find_last_of("/\\");
  const size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
  const std::string_view name = input_path.substr(name_start);
  size_t dot = name.rfind('.');
  // A name whose characters before its last dot are all dots has no extension.
  if (dot != std::string_view::npos && name.find_first_not_of('.') >= dot) {
    dot = std::string_view::npos;
  }
  const size_t cut = dot == std::string_view::npos ? input_path.size() : name_start + dot;
  std::string out;
  out.reserve(input_path.size() + 2);
  out.append(input_path.substr(0, cut));
  out.append("OK");
  out.append(input_path.substr(cut));
  return out;
}

namespace {

void end_with_separator(std::string& path) {
  if (!path.empty() && path.back() != '/' && path.back() != '\\') {
#ifdef _WIN32
    path += '\\';
#else
    path += '/';
#endif
  }
}

}  // namespace

std::string output_copy_path_in(std::string_view folder, std::string_view input_path,
                                std::string_view place, bool keep_name) {
  const std::string copy = keep_name ? std::string(input_path) : output_copy_path(input_path);
  const size_t separator = copy.find_last_of("/\\");
  std::string out(folder);
  end_with_separator(out);
  if (!place.empty()) {
    out += place;
    end_with_separator(out);
  }
  out += separator == std::string::npos ? copy : copy.substr(separator + 1);
  return out;
}

namespace {

// Room for a piece of the reader's with every byte doubled, behind less than a page held
// back: a piece of text gets its line breaks as CR LF in one go.
constexpr size_t kBuffer = 136 * 1024;
// The copy is written in whole pages (the last write aside): a write that ends inside a
// page makes the next one fill that page again, which costs the system more than the
// copy into the buffer. From this much on the buffer's whole pages go out.
constexpr size_t kPage = 4096;
constexpr size_t kWriteFrom = 64 * 1024;
// Text goes through a copy's encoder in slices of this size, so that a whole text's bytes
// are never held twice (the encoder puts a character cut between two slices together).
constexpr size_t kEncodedSlice = 64 * 1024;
// Room past the end of what is written, for whole blocks stored at once.
constexpr size_t kSlack = 32;
static_assert(crlf_room(0) == kSlack);

#if defined(QUILLMERE_CRLF_AVX2)
// The loop of copy_with_crlf with 32 bytes at a time, while 32 are left.
__attribute__((target("avx2"))) void crlf_blocks_avx2(const char*& src, const char* end,
                                                      char*& out) {
  const __m256i lf = _mm256_set1_epi8('\n');
  while (end - src >= 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), block);
    const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, lf)));
    if (mask == 0) {
      src += 32;
      out += 32;
      continue;
    }
    const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
    out[at] = '\r';
    out[at + 1] = '\n';
    src += at + 1;
    out += at + 2;
  }
}
#endif

}  // namespace

size_t copy_with_crlf(const char* src, size_t size, char* dst) {
  const char* const end = src + size;
  char* out = dst;
  // Whole blocks are stored at once; where an LF is among them, what follows it is
  // written again one byte further on, behind the CR.
#if defined(QUILLMERE_CRLF_AVX2)
  if (cpu_has_avx2()) crlf_blocks_avx2(src, end, out);
#endif
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - src >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
    if (mask == 0) {
      src += 16;
      out += 16;
      continue;
    }
    const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
    out[at] = '\r';
    out[at + 1] = '\n';
    src += at + 1;
    out += at + 2;
  }
#endif
  for (; src < end; ++src) {
    if (*src == '\n') *out++ = '\r';
    *out++ = *src;
  }
  return static_cast<size_t>(out - dst);
}


OutputCopyWriter::OutputCopyWriter(std::string_view path, bool utf8_bom)
    : OutputCopyWriter(path, CopyForm{CopyForm::Target::utf8, Charset::gbk, utf8_bom}) {}

OutputCopyWriter::OutputCopyWriter(std::string_view path, const CopyForm& form)
    : file_(path), form_(form), buffer_(kBuffer + kSlack) {
  if (form.bom) {
    switch (form.target) {
      case CopyForm::Target::utf8:
        append(kUtf8Bom);
        break;
      case CopyForm::Target::utf16le:
        append("\xFF\xFE");
        break;
      case CopyForm::Target::utf16be:
        append("\xFE\xFF");
        break;
      case CopyForm::Target::charset:
        break;
    }
  }
  const bool as_utf8 = form.target == CopyForm::Target::utf8 && form.line_break != LineBreak::cr;
  if (!as_utf8) encoder_.emplace(form);
}

OutputCopyWriter::~OutputCopyWriter() = default;

void OutputCopyWriter::flush() {
  file_.write(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

void OutputCopyWriter::flush_whole_pages() {
  const size_t pages = used_ / kPage * kPage;
  file_.write(std::string_view(buffer_.get(), pages));
  used_ -= pages;
  std::memmove(buffer_.get(), buffer_.get() + pages, used_);
}

void OutputCopyWriter::append(std::string_view bytes) {
  if (kBuffer - used_ < bytes.size()) flush();
  if (bytes.size() >= kBuffer) {
    file_.write(bytes);
    return;
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

namespace {

// From this size on a piece's LFs become CR LF on the pool's threads, a slice each, while
// the slices before are written.
constexpr size_t kSlicedFrom = 1 << 20;
constexpr size_t kSlice = 256 * 1024;

}  // namespace

void OutputCopyWriter::write_sliced(std::string_view piece) {
  flush();
  WorkPool& pool = WorkPool::shared();
  const size_t per_round = pool.workers();
  // Two rounds of slices: one being converted while the one before is written; their
  // rooms are the writer's, for every big piece of the copy.
  if (slices_.empty()) {
    slices_.resize(2 * per_round);
    for (Slice& slice : slices_) slice.room.reset(new char[crlf_room(kSlice)]);
  }
  std::vector<Slice>& slices = slices_;
  std::optional<TaskGroup> groups[2];
  size_t counts[2] = {0, 0};
  auto start = [&](size_t round, std::string_view part) {
    counts[round] = 0;
    if (!groups[round]) groups[round].emplace(pool);
    for (size_t at = 0; at < part.size(); at += kSlice) {
      Slice* slice = &slices[round * per_round + counts[round]++];
      const std::string_view text = part.substr(at, kSlice);
      groups[round]->run([slice, text] {
        slice->size = copy_with_crlf(text.data(), text.size(), slice->room.get());
      });
    }
  };
  const size_t round_bytes = per_round * kSlice;
  size_t round = 0;
  start(0, piece.substr(0, round_bytes));
  for (size_t at = 0; at < piece.size(); at += round_bytes, round ^= 1) {
    groups[round]->wait();
    if (at + round_bytes < piece.size()) start(round ^ 1, piece.substr(at + round_bytes, round_bytes));
    for (size_t i = 0; i < counts[round]; ++i) {
      const Slice& slice = slices[round * per_round + i];
      file_.write(std::string_view(slice.room.get(), slice.size));
    }
  }
}

// Each byte becomes at most two: a piece goes in as large parts as the buffer's room takes.
void OutputCopyWriter::write(std::string_view piece) {
  if (!encoder_ && form_.line_break != LineBreak::lf && piece.size() >= kSlicedFrom) {
    write_sliced(piece);
    return;
  }
  if (encoder_) {
    for (size_t at = 0; at < piece.size(); at += kEncodedSlice) {
      encoded_.clear();
      encoder_->encode(piece.substr(at, kEncodedSlice), encoded_);
      append(encoded_);
    }
    return;
  }
  if (form_.line_break == LineBreak::lf) {
    append(piece);
    return;
  }
  while (!piece.empty()) {
    const size_t room = (kBuffer - used_) / 2;
    if (room < piece.size() && used_ >= kPage) {
      flush_whole_pages();
      continue;
    }
    const size_t take = std::min(room, piece.size());
    used_ += copy_with_crlf(piece.data(), take, buffer_.get() + used_);
    piece.remove_prefix(take);
  }
  if (used_ >= kWriteFrom) flush_whole_pages();
}

// What the buffer holds and the bytes up to a page's end go out in one write, and the rest
// waits in the buffer; a few bytes only join the buffer.
void OutputCopyWriter::write_as_is(std::string_view bytes) {
  if (bytes.size() < kPage) {
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    if (used_ >= kWriteFrom) flush_whole_pages();
    return;
  }
  const size_t through = (used_ + bytes.size()) / kPage * kPage - used_;
  file_.write(std::string_view(buffer_.get(), used_), bytes.substr(0, through));
  bytes.remove_prefix(through);
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void OutputCopyWriter::finish() {
  if (encoder_) {
    encoded_.clear();
    encoder_->finish(encoded_);
    append(encoded_);
  }
  flush();
  file_.commit();
}

void CopyEncodingCheck::write(std::string_view piece) {
  for (size_t at = 0; at < piece.size(); at += kEncodedSlice) {
    scratch_.clear();
    encoder_.encode(piece.substr(at, kEncodedSlice), scratch_);
  }
}

void CopyEncodingCheck::finish() {
  scratch_.clear();
  encoder_.finish(scratch_);
}

namespace detail {

void write_output_copy(std::string_view path, std::string_view text, bool utf8_bom) {
  OutputCopyWriter out(path, utf8_bom);
  out.write(text);
  out.finish();
}

void write_output_copy(std::string_view path, std::string_view text, const CopyForm& form) {
  OutputCopyWriter out(path, form);
  out.write(text);
  out.finish();
}

}  // namespace detail

}  // namespace quillmere
