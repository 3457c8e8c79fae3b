// Reading an input file by the read-encoding order in one pass over its bytes.
#include "engine/text_file_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/file_io.h"
#include "engine/large_buffer.h"
#include "text/line_breaks.h"
#include "text/utf8_bom.h"
#include "text/utf8_check.h"

namespace quillmere {

namespace {

// How much of buffer[0, size) can be judged before more bytes arrive: everything but a
// character cut off at the end.
size_t settled_prefix(const unsigned char* buffer, size_t size) {
  size_t end = size;
  size_t continuation = 0;
  while (end > 0 && continuation < 3 && (buffer[end - 1] & 0xC0) == 0x80) {
    --end;
    ++continuation;
  }
  if (end > 0 && buffer[end - 1] >= 0xC0) {
    const unsigned char lead = buffer[end - 1];
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (continuation + 1 < length) return end - 1;
  }
  return size;
}

// How much of the file had been read before a piece (`before` of `read` bytes so far),
// from 0 to 1: the file may have grown past the size it had when it was opened.
double read_fraction(size_t before, size_t read, const FileReader& file) {
  const size_t size = std::max({file.size_hint(), read, size_t{1}});
  return static_cast<double>(before) / static_cast<double>(size);
}

}  // namespace

std::optional<DecodedText> read_text_file(std::string_view utf8_path, size_t piece_size) {
  FileReader file(utf8_path);
  std::string text;
  reserve_large(text, file.size_hint() + 8);
  // A few bytes held back from one piece go in front of the next.
  constexpr size_t kHeldBack = 8;
  const std::unique_ptr<char[]> buffer(new char[piece_size + kHeldBack]);
  auto* bytes = reinterpret_cast<const unsigned char*>(buffer.get());
  size_t held = 0;
  LineBreakUnifier unifier;  // changed() once text differs from the bytes read so far
  bool bom = false;          // a leading byte-order mark was left out of text
  while (true) {
    const size_t got = file.read(buffer.get() + held, piece_size);
    const size_t available = held + got;
    const bool at_end = got < piece_size;
    const size_t settled = at_end ? available : settled_prefix(bytes, available);
    if (!is_strict_utf8(std::string_view(buffer.get(), settled))) {
      // Not UTF-8: the other decoders want the file's own bytes. What was read so far
      // is in text unless line breaks were unified on the way.
      std::string raw;
      if (unifier.changed() || bom) {
        file.rewind();
      } else {
        raw = std::move(text);
        raw.append(buffer.get(), available);
      }
      reserve_large(raw, file.size_hint() + 8);
      if (!at_end || unifier.changed() || bom) {
        // What the size says is left, then small pieces until the end (the file may grow).
        for (size_t n = 1; n != 0;) {
          const size_t before = raw.size();
          const size_t expected = file.size_hint() > before ? file.size_hint() - before : 0;
          const size_t chunk = std::max<size_t>(expected + 1, 64 * 1024);
          raw.resize(before + chunk);
          n = file.read(raw.data() + before, chunk);
          raw.resize(before + n);
        }
      }
      return decode_after_utf8(raw);
    }
    std::string_view piece(buffer.get(), settled);
    if (text.empty() && !bom && !unifier.changed() && piece.starts_with(kUtf8Bom)) {
      piece.remove_prefix(kUtf8Bom.size());
      bom = true;
    }
    unifier.append(piece, text);
    held = available - settled;
    std::memmove(buffer.get(), buffer.get() + settled, held);
    if (at_end) break;
  }
  return DecodedText{std::move(text), Encoding::utf8, bom};
}

bool stream_utf8_text_file(std::string_view utf8_path, Utf8TextReceiver& receiver,
                           size_t piece_size) {
  // Enough for the first piece to hold a whole byte-order mark unless the file is shorter.
  piece_size = std::max<size_t>(piece_size, 16);
  FileReader file(utf8_path);
  constexpr size_t kHeldBack = 8;  // as above
  const std::unique_ptr<char[]> buffer(new char[piece_size + kHeldBack]);
  auto* bytes = reinterpret_cast<const unsigned char*>(buffer.get());
  std::string text;
  text.reserve(piece_size + kHeldBack);
  size_t held = 0;
  size_t read = 0;
  LineBreakUnifier unifier;
  for (bool first = true;; first = false) {
    const size_t read_before = read;
    const size_t got = file.read(buffer.get() + held, piece_size);
    read += got;
    const size_t available = held + got;
    const bool at_end = got < piece_size;
    const size_t settled = at_end ? available : settled_prefix(bytes, available);
    std::string_view piece(buffer.get(), settled);
    if (!is_strict_utf8(piece)) return false;
    if (first) {
      const bool bom = piece.starts_with(kUtf8Bom);
      if (bom) piece.remove_prefix(kUtf8Bom.size());
      receiver.begin(bom);
    }
    text.clear();
    unifier.append(piece, text);
    if (!piece.empty()) receiver.piece(text, read_fraction(read_before, read, file));
    held = available - settled;
    std::memmove(buffer.get(), buffer.get() + settled, held);
    if (at_end) break;
  }
  return true;
}

bool stream_gbk_text_file(std::string_view utf8_path, Utf8TextReceiver& receiver,
                          size_t piece_size) {
  piece_size = std::max<size_t>(piece_size, 1);
  FileReader file(utf8_path);
  const std::unique_ptr<char[]> buffer(new char[piece_size]);
  const std::unique_ptr<char[]> text(new char[GbkPieceDecoder::room_for(piece_size)]);
  GbkPieceDecoder decoder;
  size_t read = 0;
  for (bool first = true;; first = false) {
    const size_t read_before = read;
    const size_t got = file.read(buffer.get(), piece_size);
    read += got;
    const std::optional<size_t> length =
        decoder.decode(std::string_view(buffer.get(), got), text.get());
    if (!length) return false;
    if (first) receiver.begin(false);
    if (*length != 0)
      receiver.piece(std::string_view(text.get(), *length), read_fraction(read_before, read, file));
    if (got < piece_size) break;
  }
  return decoder.finish();
}

}  // namespace quillmere
