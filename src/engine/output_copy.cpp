// Output copies: stem + "OK" + extension beside the source, by default UTF-8 with CR LF.
#include "engine/output_copy.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "fs/file_io.h"
#include "text/utf8_bom.h"

#if defined(__SSE2__)
#include <emmintrin.h>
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

std::string output_copy_path_in(std::string_view folder, std::string_view input_path) {
  const std::string copy = output_copy_path(input_path);
  const size_t separator = copy.find_last_of("/\\");
  std::string out(folder);
  if (!out.empty() && out.back() != '/' && out.back() != '\\') {
#ifdef _WIN32
    out += '\\';
#else
    out += '/';
#endif
  }
  out += separator == std::string::npos ? copy : copy.substr(separator + 1);
  return out;
}

namespace {

constexpr size_t kBuffer = 256 * 1024;
// Text goes through a copy's encoder in slices of this size, so that a whole text's bytes
// are never held twice (the encoder puts a character cut between two slices together).
constexpr size_t kEncodedSlice = 64 * 1024;
// Room past the end of what is written, for whole blocks stored at once.
constexpr size_t kSlack = 16;

// Copies [src, src + size) to dst with every LF as CR LF; dst has room for twice the size
// and kSlack bytes more. Returns how many bytes were written.
size_t copy_with_crlf(const char* src, size_t size, char* dst) {
  const char* const end = src + size;
  char* out = dst;
#if defined(__SSE2__)
  // Sixteen bytes are stored at once; where an LF is among them, what follows it is
  // written again one byte further on, behind the CR.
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

}  // namespace

OutputCopyWriter::OutputCopyWriter(std::string_view path, bool utf8_bom)
    : OutputCopyWriter(path, CopyForm{CopyForm::Target::utf8, Charset::gbk, utf8_bom}) {}

OutputCopyWriter::OutputCopyWriter(std::string_view path, const CopyForm& form)
    : file_(path), form_(form), buffer_(new char[kBuffer + kSlack]) {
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

void OutputCopyWriter::append(std::string_view bytes) {
  if (kBuffer - used_ < bytes.size()) flush();
  if (bytes.size() >= kBuffer) {
    file_.write(bytes);
    return;
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

// Each byte becomes at most two: a piece goes in as large parts as the buffer's room takes.
void OutputCopyWriter::write(std::string_view piece) {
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
    if (room < 4096 && room < piece.size()) {
      flush();
      continue;
    }
    const size_t take = std::min(room, piece.size());
    used_ += copy_with_crlf(piece.data(), take, buffer_.get() + used_);
    piece.remove_prefix(take);
  }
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
