// The UTF-8 to UTF-16 stream buffer for consoles.
#include "cli/console_text_buffer.h"

#include <utility>

#include "text/utf16.h"

namespace quillmere::cli {

namespace {

// Bytes gathered before they are handed on even without a line break.
constexpr std::size_t kMostPending = 4096;

// The length of the sequence a lead byte starts; 0 for a byte that starts none.
std::size_t sequence_length(unsigned char lead) noexcept {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::size_t unfinished_utf8_tail(std::string_view bytes) noexcept {
  // A sequence is at most four bytes long, so its lead byte is among the last three.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    return sequence_length(byte) > back ? back : 0;
  }
  return 0;
}

Utf16ConsoleBuffer::Utf16ConsoleBuffer(Writer writer) : writer_(std::move(writer)) {}

Utf16ConsoleBuffer::~Utf16ConsoleBuffer() {
  hand_on(true);
}

Utf16ConsoleBuffer::int_type Utf16ConsoleBuffer::overflow(int_type byte) {
  if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
  const char c = traits_type::to_char_type(byte);
  return xsputn(&c, 1) == 1 ? byte : traits_type::eof();
}

std::streamsize Utf16ConsoleBuffer::xsputn(const char* bytes, std::streamsize count) {
  const std::string_view added(bytes, static_cast<std::size_t>(count));
  pending_.append(added);
  // Line by line, so that a long run shows its progress as it goes.
  if (added.find('\n') != std::string_view::npos || pending_.size() >= kMostPending) {
    if (!hand_on(false)) return 0;
  }
  return count;
}

int Utf16ConsoleBuffer::sync() {
  return hand_on(false) ? 0 : -1;
}

bool Utf16ConsoleBuffer::hand_on(bool everything) {
  const std::size_t keep = everything ? 0 : unfinished_utf8_tail(pending_);
  const std::size_t ready = pending_.size() - keep;
  if (ready == 0) return true;
  const std::u16string text = utf8_to_utf16(std::string_view(pending_).substr(0, ready));
  pending_.erase(0, ready);
  return writer_(text);
}

}  // namespace quillmere::cli
