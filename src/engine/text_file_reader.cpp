// Reading an input file by the read-encoding order: the table, its streaming decoders and
// the source that walks it.
#include "engine/text_file_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/line_stretches.h"
#include "fs/file_io.h"
#include "text/large_buffer.h"
#include "text/line_breaks.h"
#include "text/reused_buffer.h"
#include "text/nul_parity.h"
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

// Asked once the receiver has begun: the work it does on the rest of the file in stretches,
// where the file is big and its first piece (`whole_piece`: as long as asked) has an LF or CR
// LF. Stretches end after an LF, so a text of one long line, or of CRs only, is read piece by
// piece.
StretchWork* stretch_work_for(const FileReader& file, bool whole_piece,
                              std::optional<LineBreak> first_break, TextReceiver& receiver) {
  if (!whole_piece || file.size_hint() < kStretchedFrom) return nullptr;
  if (first_break != LineBreak::lf && first_break != LineBreak::crlf) return nullptr;
  return receiver.stretch_work();
}

// How much of the file had been read before a piece (`before` of `read` bytes so far),
// from 0 to 1: the file may have grown past the size it had when it was opened.
double read_fraction(size_t before, size_t read, const FileReader& file) {
  const size_t size = std::max({file.size_hint(), read, size_t{1}});
  return static_cast<double>(before) / static_cast<double>(size);
}

}  // namespace

bool stream_utf8_text_file(std::string_view utf8_path, TextReceiver& receiver, size_t piece_size,
                           NulCensus* census) {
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
    if (!is_strict_utf8(piece)) {
      if (census) census->add(std::string_view(buffer.get() + held, got));
      return false;
    }
    if (first) {
      const bool bom = piece.starts_with(kUtf8Bom);
      if (bom) piece.remove_prefix(kUtf8Bom.size());
      const std::optional<LineBreak> first_break = first_line_break(piece, at_end);
      receiver.begin({Encoding::utf8, bom, false, file.size_hint(), first_break});
      crlf_pieces = receiver.takes_crlf_pieces();
      // A big file goes on in stretches that are worked on at once, from the text's start.
      if (StretchWork* work = stretch_work_for(file, !at_end, first_break, receiver)) {
        const size_t mark = bom ? kUtf8Bom.size() : 0;
        if (census) census->add(std::string_view(buffer.get(), mark));
        return read_in_stretches(file, std::string_view(buffer.get() + mark, available - mark),
                                 read, Encoding::utf8, *work, census);
      }
    }
    if (census) census->add(std::string_view(buffer.get() + held, got));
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

bool stream_gbk_text_file(std::string_view utf8_path, TextReceiver& receiver, size_t piece_size,
                          NulCensus* census) {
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
    if (!length) return false;  // (the census does not matter then)
    // Two bytes become at most three: most GBK text is Chinese.
    if (first) {
      const std::optional<LineBreak> first_break =
          first_line_break(std::string_view(buffer.get(), got), got < piece_size);
      receiver.begin({Encoding::gbk, false, false, file.size_hint() / 2 * 3, first_break});
      // A big file goes on in stretches that are worked on at once, from the text's start.
      if (StretchWork* work = stretch_work_for(file, got == piece_size, first_break, receiver))
        return read_in_stretches(file, std::string_view(buffer.get(), got), read, Encoding::gbk,
                                 *work, census);
    }
    if (census) census->add(std::string_view(buffer.get(), got));
    if (*length != 0)
      receiver.piece(std::string_view(text.get(), *length), read_fraction(read_before, read, file));
    if (got < piece_size) break;
  }
  return decoder.finish();
}

namespace {

// A legacy set other than GBK: a big file whose lines are short goes in stretches where the
// receiver takes them, any other is read and decoded whole.
template <Encoding kEncoding>
bool stream_charset_text_file(std::string_view utf8_path, TextReceiver& receiver,
                              size_t piece_size, NulCensus* census) {
  FileReader file(utf8_path);
  bool begun = false;
  if (file.size_hint() >= kStretchedFrom) {
    piece_size = std::max<size_t>(piece_size, 1);
    const std::unique_ptr<char[]> buffer(new char[piece_size]);
    const size_t got = file.read(buffer.get(), piece_size);
    const std::string_view piece(buffer.get(), got);
    const std::optional<LineBreak> first_break = first_line_break(piece, got < piece_size);
    if (got == piece_size && (first_break == LineBreak::lf || first_break == LineBreak::crlf)) {
      receiver.begin({kEncoding, false, false, file.size_hint() / 2 * 3, first_break});
      if (StretchWork* work = stretch_work_for(file, true, first_break, receiver))
        return read_in_stretches(file, piece, got, kEncoding, *work, census);
      begun = true;  // the whole text follows, or the encoding fails
    }
  }
  const std::string bytes = read_file_bytes(utf8_path);
  if (census) census->add(bytes);
  std::optional<DecodedText> decoded = decode_charset_text(bytes, kEncoding);
  if (!decoded) return false;
  if (!begun)
    receiver.begin({decoded->encoding, false, false, decoded->text.size(), decoded->first_break});
  receiver.whole(std::move(decoded->text));
  return true;
}

}  // namespace

ReadEncoding TextStart::read_encoding() const {
  return read_encoding_of(DecodedText{{}, encoding, utf8_bom, utf16_big_endian});
}

namespace {

template <Encoding kEncoding>
std::optional<DecodedText> decode_as(std::string_view bytes) {
  return decode_charset_text(bytes, kEncoding);
}

template <Utf16ByteOrder kOrder>
std::optional<DecodedText> decode_utf16_as(std::string_view bytes) {
  return decode_utf16_text_in(bytes, kOrder);
}

constexpr ReadOrderEntry kAutomatic[] = {
    {Encoding::utf8, stream_utf8_text_file, decode_utf8_text},
    {Encoding::gbk, stream_gbk_text_file, decode_gbk_text},
    {Encoding::gb2312, nullptr, decode_gb2312_text},
    {Encoding::gb18030, nullptr, decode_gb18030_text},
    {Encoding::utf16, nullptr, decode_utf16_text},
};

// One entry for each encoding a user can choose, in the order of ReadChoice after automatic.
constexpr ReadOrderEntry kChosen[] = {
    {Encoding::utf8, stream_utf8_text_file, decode_utf8_text},
    {Encoding::gbk, stream_gbk_text_file, decode_gbk_text},
    {Encoding::gb18030, stream_charset_text_file<Encoding::gb18030>, decode_gb18030_text},
    {Encoding::big5, stream_charset_text_file<Encoding::big5>, decode_as<Encoding::big5>},
    {Encoding::shift_jis, stream_charset_text_file<Encoding::shift_jis>,
     decode_as<Encoding::shift_jis>},
    {Encoding::euc_jp, stream_charset_text_file<Encoding::euc_jp>, decode_as<Encoding::euc_jp>},
    {Encoding::euc_kr, stream_charset_text_file<Encoding::euc_kr>, decode_as<Encoding::euc_kr>},
    {Encoding::utf16, nullptr, decode_utf16_as<Utf16ByteOrder::little_endian>},
    {Encoding::utf16, nullptr, decode_utf16_as<Utf16ByteOrder::big_endian>},
    {Encoding::windows_1252, stream_charset_text_file<Encoding::windows_1252>,
     decode_as<Encoding::windows_1252>},
};
static_assert(std::size(kChosen) == static_cast<size_t>(ReadChoice::windows_1252));

// Hands a whole decoder's text to the receiver.
void hand_over(DecodedText decoded, TextReceiver& receiver) {
  receiver.begin({decoded.encoding, decoded.utf8_bom, decoded.utf16_big_endian, decoded.text.size(),
                  decoded.first_break});
  receiver.whole(std::move(decoded.text));
}

}  // namespace

ReadOrder read_order(ReadChoice choice) {
  if (choice == ReadChoice::automatic) return {kAutomatic, true};
  const size_t index = static_cast<size_t>(choice) - 1;
  return {std::span(kChosen).subspan(index, 1), false};
}

std::optional<ReadEncoding> chosen_read_encoding(ReadChoice choice) {
  switch (choice) {
    case ReadChoice::automatic:
      return std::nullopt;
    case ReadChoice::utf8:
      return ReadEncoding::utf8;
    case ReadChoice::gbk:
      return ReadEncoding::gbk;
    case ReadChoice::gb18030:
      return ReadEncoding::gb18030;
    case ReadChoice::big5:
      return ReadEncoding::big5;
    case ReadChoice::shift_jis:
      return ReadEncoding::shift_jis;
    case ReadChoice::euc_jp:
      return ReadEncoding::euc_jp;
    case ReadChoice::euc_kr:
      return ReadEncoding::euc_kr;
    case ReadChoice::utf16le:
      return ReadEncoding::utf16le;
    case ReadChoice::utf16be:
      return ReadEncoding::utf16be;
    case ReadChoice::windows_1252:
      return ReadEncoding::windows_1252;
  }
  return std::nullopt;
}

LineBreak first_line_break_in_file(std::string_view utf8_path, const TextStart& start) {
  FileReader file(utf8_path);
  const bool utf16 = start.encoding == Encoding::utf16;
  constexpr size_t kBlock = 64 * 1024;
  std::string bytes;
  for (;;) {
    const size_t before = bytes.size();
    bytes.resize(before + kBlock);
    const size_t got = file.read(bytes.data() + before, kBlock);
    bytes.resize(before + got);
    const bool at_end = got < kBlock;
    const std::optional<LineBreak> found =
        utf16 ? first_utf16_line_break(bytes, start.utf16_big_endian, at_end)
              : first_line_break(bytes, at_end);
    if (found) return *found;
    // Only the last unit or two can still matter.
    const size_t keep = utf16 ? 4 : 1;
    if (bytes.size() > keep) bytes.erase(0, (bytes.size() - keep) / 2 * 2);
  }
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
  StretchWork* stretch_work() override { return next_.stretch_work(); }
  void abandon() override { next_.abandon(); }
  bool begun() const { return begun_; }

 private:
  TextReceiver& next_;
  bool begun_ = false;
};

}  // namespace

bool read_text_by_order(std::string_view utf8_path, TextReceiver& receiver, const ReadOrder& order,
                        size_t piece_size) {
  std::optional<std::string> bytes;  // read at the first entry that cannot stream
  for (const ReadOrderEntry& entry : order.entries) {
    if (entry.streaming) {
      BegunReceiver tried(receiver);
      NulCensus census;
      if (!entry.streaming(utf8_path, tried, piece_size, order.utf16_by_nuls ? &census : nullptr)) {
        if (tried.begun()) receiver.abandon();
        continue;
      }
      // The decoder has seen every byte: NULs at one parity make the file UTF-16, which
      // comes before the order (UTF-16 text of Latin letters is valid UTF-8 too).
      if (census.utf16_order()) {
        if (std::optional<DecodedText> utf16 =
                decode_utf16_text_by_nuls(read_file_bytes(utf8_path))) {
          receiver.abandon();
          hand_over(std::move(*utf16), receiver);
        }
      }
      return true;
    }
    if (!bytes) {
      bytes = read_file_bytes(utf8_path);
      if (order.utf16_by_nuls) {
        if (std::optional<DecodedText> utf16 = decode_utf16_text_by_nuls(*bytes)) {
          hand_over(std::move(*utf16), receiver);
          return true;
        }
      }
    }
    std::optional<DecodedText> decoded = entry.whole(*bytes);
    if (!decoded) continue;
    hand_over(std::move(*decoded), receiver);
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
    decoded = DecodedText{{},
                          start.encoding,
                          start.utf8_bom,
                          start.utf16_big_endian,
                          start.first_break.value_or(LineBreak::none)};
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

std::optional<DecodedText> decode_by_read_order(std::string_view bytes, const ReadOrder& order) {
  if (order.utf16_by_nuls) {
    if (std::optional<DecodedText> utf16 = decode_utf16_text_by_nuls(bytes)) return utf16;
  }
  for (const ReadOrderEntry& entry : order.entries) {
    if (std::optional<DecodedText> decoded = entry.whole(bytes)) return decoded;
  }
  return std::nullopt;
}

}  // namespace detail

}  // namespace quillmere
