// Reading an input file by the read-encoding order: the table, its streaming decoders and
// the source that walks it.
#include "engine/text_file_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "fs/file_io.h"
#include "text/large_buffer.h"
#include "text/line_breaks.h"
#include "text/reused_buffer.h"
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

bool stream_utf8_text_file(std::string_view utf8_path, TextReceiver& receiver, size_t piece_size) {
  // Enough for the first piece to hold a whole byte-order mark unless the file is shorter.
  piece_size = std::max<size_t>(piece_size, 16);
  FileReader file(utf8_path);
  constexpr size_t kHeldBack = 8;  // bytes of a character cut off, for the next piece
  const ReusedBuffer buffer(piece_size + kHeldBack);
  auto* bytes = reinterpret_cast<const unsigned char*>(buffer.get());
  const ReusedBuffer text(piece_size + kHeldBack);
  size_t held = 0;
  size_t read = 0;
  LineBreakUnifier unifier;
  bool crlf_pieces = false;  // asked once the receiver has begun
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
      receiver.begin({Encoding::utf8, bom, false, file.size_hint()});
      crlf_pieces = receiver.takes_crlf_pieces();
    }
    if (!piece.empty()) {
      const double fraction = read_fraction(read_before, read, file);
      if (crlf_pieces && !unifier.after_cr() && has_only_crlf_breaks(piece)) {
        receiver.crlf_piece(piece, fraction);
      } else {
        const size_t length = unifier.unify_into(piece, text.get());
        receiver.piece(std::string_view(text.get(), length), fraction);
      }
    }
    held = available - settled;
    std::memmove(buffer.get(), buffer.get() + settled, held);
    if (at_end) break;
  }
  return true;
}

bool stream_gbk_text_file(std::string_view utf8_path, TextReceiver& receiver, size_t piece_size) {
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
    // Two bytes become at most three: most GBK text is Chinese.
    if (first) receiver.begin({Encoding::gbk, false, false, file.size_hint() / 2 * 3});
    if (*length != 0)
      receiver.piece(std::string_view(text.get(), *length), read_fraction(read_before, read, file));
    if (got < piece_size) break;
  }
  return decoder.finish();
}

ReadEncoding TextStart::read_encoding() const {
  return read_encoding_of(DecodedText{{}, encoding, utf8_bom, utf16_big_endian});
}

std::span<const ReadOrderEntry> read_order() {
  static constexpr ReadOrderEntry kReadOrder[] = {
      {Encoding::utf8, stream_utf8_text_file, decode_utf8_text},
      {Encoding::gbk, stream_gbk_text_file, decode_gbk_text},
      {Encoding::gb2312, nullptr, decode_gb2312_text},
      {Encoding::utf16, nullptr, decode_utf16_text},
  };
  return kReadOrder;
}

namespace {

// Passes a streaming decoder's text on and remembers whether it began, so that the
// source knows whether a failure is to be abandoned.
class BegunReceiver : public TextReceiver {
 public:
  explicit BegunReceiver(TextReceiver& next) : next_(next) {}
  void begin(const TextStart& start) override {
    begun_ = true;
    next_.begin(start);
  }
  void piece(std::string_view text, double fraction) override { next_.piece(text, fraction); }
  void whole(std::string text) override { next_.whole(std::move(text)); }
  bool takes_crlf_pieces() const override { return next_.takes_crlf_pieces(); }
  void crlf_piece(std::string_view bytes, double fraction) override {
    next_.crlf_piece(bytes, fraction);
  }
  void abandon() override { next_.abandon(); }
  bool begun() const { return begun_; }

 private:
  TextReceiver& next_;
  bool begun_ = false;
};

}  // namespace

bool read_text_by_order(std::string_view utf8_path, TextReceiver& receiver,
                        std::span<const ReadOrderEntry> order, size_t piece_size) {
  std::optional<std::string> bytes;  // read at the first entry that cannot stream
  for (const ReadOrderEntry& entry : order) {
    if (entry.streaming) {
      BegunReceiver tried(receiver);
      if (entry.streaming(utf8_path, tried, piece_size)) return true;
      if (tried.begun()) receiver.abandon();
      continue;
    }
    if (!bytes) bytes = read_file_bytes(utf8_path);
    std::optional<DecodedText> decoded = entry.whole(*bytes);
    if (!decoded) continue;
    receiver.begin(
        {decoded->encoding, decoded->utf8_bom, decoded->utf16_big_endian, decoded->text.size()});
    receiver.whole(std::move(decoded->text));
    return true;
  }
  return false;
}

namespace detail {

namespace {

// Keeps the text of the encoding that fits.
class KeptText : public TextReceiver {
 public:
  void begin(const TextStart& start) override {
    decoded = DecodedText{{}, start.encoding, start.utf8_bom, start.utf16_big_endian};
    reserve_large(decoded.text, start.size_hint + 8);
  }
  void piece(std::string_view text, double) override { decoded.text.append(text); }
  void whole(std::string text) override { decoded.text = std::move(text); }
  void abandon() override { decoded = {}; }
  DecodedText decoded;
};

}  // namespace

std::optional<DecodedText> read_text_file(std::string_view utf8_path, size_t piece_size) {
  KeptText kept;
  if (!read_text_by_order(utf8_path, kept, read_order(), piece_size)) return std::nullopt;
  return std::move(kept.decoded);
}

std::optional<DecodedText> decode_by_read_order(std::string_view bytes) {
  for (const ReadOrderEntry& entry : read_order()) {
    if (std::optional<DecodedText> decoded = entry.whole(bytes)) return decoded;
  }
  return std::nullopt;
}

}  // namespace detail

}  // namespace quillmere
