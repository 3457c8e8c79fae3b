// Decoding input files: UTF-8, the legacy sets through the build's tables, UTF-16; GBK
// also in pieces.
#include "engine/decoding.h"

#include "engine/charset_codec.h"
#include "text/large_buffer.h"
#include "text/line_breaks.h"
#include "text/nul_parity.h"
#include "text/utf16.h"
#include "text/utf8_bom.h"
#include "text/utf8_check.h"

namespace quillmere {

// Maps each table-driven encoding to the set its bytes are decoded through. UTF-8 and UTF-16 break
// out of the switch to the empty result, and decode_charset_text then treats that empty result as
// a failed decode.
std::optional<Charset> charset_of(Encoding encoding) {
  switch (encoding) {
    case Encoding::gbk:
      return Charset::gbk;
    case Encoding::gb2312:
      return Charset::gb2312;
    case Encoding::gb18030:
      return Charset::gb18030;
    case Encoding::big5:
      return Charset::big5;
    case Encoding::shift_jis:
      return Charset::shift_jis;
    case Encoding::euc_jp:
      return Charset::euc_jp;
    case Encoding::euc_kr:
      return Charset::euc_kr;
    case Encoding::windows_1252:
      return Charset::windows_1252;
    case Encoding::utf8:
    case Encoding::utf16:
      break;
  }
  // Reached for utf8 and utf16, and for any value outside the enum.
  return std::nullopt;
}

namespace {

// UTF-16 bytes without their mark, in the given order, as a working text.
std::optional<DecodedText> utf16_text(std::string_view bytes, Utf16ByteOrder order) {
  // The working text is built as UTF-8 from the UTF-16 units.
  std::string out;
  // Each 2-byte unit becomes at most 3 UTF-8 bytes, and a 4-byte surrogate pair becomes 4, so half
  // again the byte count is the most the text needs. For example, 10 bytes reserve 15.
  reserve_large(out, bytes.size() * 3 / 2);
  if (!append_utf8_of_utf16_bytes(bytes, order, out)) return std::nullopt;
  DecodedText decoded{std::move(out), Encoding::utf16};
  decoded.utf16_big_endian = order == Utf16ByteOrder::big_endian;
  // The first break is taken from the raw bytes before the next line unifies the text, so it
  // records the break as the file spelled it.
  decoded.first_break = *first_utf16_line_break(bytes, decoded.utf16_big_endian);
  unify_line_breaks(decoded.text);
  return decoded;
}

}  // namespace

// The lowercase names in this switch are the ones the header lists; a value outside the enum gets
// "?".
const char* encoding_name(Encoding e) {
  switch (e) {
    case Encoding::utf8:
      return "utf-8";
    case Encoding::gbk:
      return "gbk";
    case Encoding::gb2312:
      return "gb2312";
    case Encoding::gb18030:
      return "gb18030";
    case Encoding::utf16:
      return "utf-16";
    case Encoding::big5:
      return "big5";
    case Encoding::shift_jis:
      return "shift_jis";
    case Encoding::euc_jp:
      return "euc-jp";
    case Encoding::euc_kr:
      return "euc-kr";
    case Encoding::windows_1252:
      return "windows-1252";
  }
  return "?";
}

// Only UTF-8 and UTF-16 split in two, by the flags their decoders set; every other encoding maps
// one to one.
ReadEncoding read_encoding_of(const DecodedText& decoded) {
  switch (decoded.encoding) {
    case Encoding::utf8:
      return decoded.utf8_bom ? ReadEncoding::utf8_bom : ReadEncoding::utf8;
    case Encoding::gbk:
      return ReadEncoding::gbk;
    case Encoding::gb2312:
      return ReadEncoding::gb2312;
    case Encoding::gb18030:
      return ReadEncoding::gb18030;
    case Encoding::utf16:
      return decoded.utf16_big_endian ? ReadEncoding::utf16be : ReadEncoding::utf16le;
    case Encoding::big5:
      return ReadEncoding::big5;
    case Encoding::shift_jis:
      return ReadEncoding::shift_jis;
    case Encoding::euc_jp:
      return ReadEncoding::euc_jp;
    case Encoding::euc_kr:
      return ReadEncoding::euc_kr;
    case Encoding::windows_1252:
      return ReadEncoding::windows_1252;
  }
  // Reached only for a value outside the enum.
  return ReadEncoding::utf8;
}

// Display labels, one for each read encoding, with "?" for a value outside the enum.
const char* read_encoding_label(ReadEncoding e) {
  switch (e) {
    case ReadEncoding::utf8:
      return "UTF-8";
    case ReadEncoding::utf8_bom:
      return "UTF-8 (BOM)";
    case ReadEncoding::gbk:
      return "GBK";
    case ReadEncoding::gb2312:
      return "GB2312";
    case ReadEncoding::gb18030:
      return "GB18030";
    case ReadEncoding::utf16le:
      return "UTF-16LE";
    case ReadEncoding::utf16be:
      return "UTF-16BE";
    case ReadEncoding::big5:
      return "Big5";
    case ReadEncoding::shift_jis:
      return "Shift_JIS";
    case ReadEncoding::euc_jp:
      return "EUC-JP";
    case ReadEncoding::euc_kr:
      return "EUC-KR";
    case ReadEncoding::windows_1252:
      return "Windows-1252";
  }
  return "?";
}

// These single decoders leave line breaks as they stood in the file, unlike the decode_*_text
// decoders further down.
std::optional<std::string> decode_gbk(std::string_view bytes) {
  return charset_decoder(Charset::gbk).decode(bytes);
}

std::optional<std::string> decode_gb2312(std::string_view bytes) {
  return charset_decoder(Charset::gb2312).decode(bytes);
}

std::optional<std::string> decode_gb18030(std::string_view bytes) {
  return charset_decoder(Charset::gb18030).decode(bytes);
}

std::optional<std::string> decode_utf16(std::string_view bytes) {
  // An odd byte count fails before any mark is looked at, so a file of FF FE plus one more byte
  // gives nothing.
  if (bytes.size() % 2 != 0) return std::nullopt;
  Utf16ByteOrder order = Utf16ByteOrder::little_endian;
  // FF FE is read as little-endian and FE FF as big-endian, and either mark is cut. Bytes without
  // a mark keep the little-endian default.
  if (bytes.starts_with("\xFF\xFE")) {
    bytes.remove_prefix(2);
  } else if (bytes.starts_with("\xFE\xFF")) {
    order = Utf16ByteOrder::big_endian;
    bytes.remove_prefix(2);
  }
  std::string out;
  reserve_large(out, bytes.size() * 3 / 2);
  if (!append_utf8_of_utf16_bytes(bytes, order, out)) return std::nullopt;
  return out;
}

// An empty piece returns 0 and leaves the held lead byte and the CR flag for the next piece.
std::optional<size_t> GbkPieceDecoder::decode(std::string_view piece, char* out) {
  if (piece.empty()) return 0;
  const CharsetDecoder& decoder = charset_decoder(Charset::gbk);
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const unsigned char* const end = p + piece.size();
  char* dst = out;
  // The CR at the end of the piece before already gave its line break, so this LF is skipped. That
  // way a CR LF cut between two pieces yields one break, as in the whole-file decode.
  if (after_cr_) {  // the LF of a CR LF the piece before ended with
    after_cr_ = false;
    if (*p == '\n') ++p;
  }
  // The lead byte held from the piece before is joined with the first byte here. If the pair does
  // not decode past its lead, the bytes are not GBK.
  if (held_) {  // the second byte of a pair the piece before ended with
    const unsigned char pair[2] = {lead_, *p};
    if (decoder.decode_run(pair, pair + 1, pair + 2, dst, true) < pair + 1) return std::nullopt;
    held_ = false;
    ++p;
  }
  const unsigned char* const stop = decoder.decode_run(p, end, end, dst, true);
  // Undecoded bytes are accepted only as a single lead byte at the very end, which is kept in
  // lead_. For example, a piece ending in C4 holds C4 for the next piece. Anything else fails.
  if (stop < end) {
    if (stop + 1 != end || !decoder.is_lead(*stop)) return std::nullopt;
    held_ = true;
    lead_ = *stop;
  } else {
    // The CR flag is set only when the piece decoded to its end, so it never stands together with
    // a held lead byte.
    after_cr_ = end[-1] == '\r';
  }
  // The number of bytes written into out.
  return static_cast<size_t>(dst - out);
}

std::optional<DecodedText> decode_utf8_text(std::string_view bytes) {
  // The strict check runs over the whole bytes, the mark included, before the mark is cut.
  if (!is_strict_utf8(bytes)) return std::nullopt;
  const bool bom = bytes.starts_with(kUtf8Bom);
  // The mark is dropped before the text is copied and before the first break is looked for.
  if (bom) bytes.remove_prefix(kUtf8Bom.size());
  std::string text(bytes);
  unify_line_breaks(text);
  return DecodedText{std::move(text), Encoding::utf8, bom, false, *first_line_break(bytes)};
}

std::optional<DecodedText> decode_charset_text(std::string_view bytes, Encoding encoding) {
  const std::optional<Charset> charset = charset_of(encoding);
  // Only the table-driven encodings have a set; a request for UTF-8 or UTF-16 here gives nothing.
  if (!charset) return std::nullopt;
  std::optional<std::string> text = charset_decoder(*charset).decode(bytes, true);
  if (!text) return std::nullopt;
  return DecodedText{std::move(*text), encoding, false, false, *first_line_break(bytes)};
}

std::optional<DecodedText> decode_gbk_text(std::string_view bytes) {
  return decode_charset_text(bytes, Encoding::gbk);
}

std::optional<DecodedText> decode_gb2312_text(std::string_view bytes) {
  return decode_charset_text(bytes, Encoding::gb2312);
}

std::optional<DecodedText> decode_gb18030_text(std::string_view bytes) {
  return decode_charset_text(bytes, Encoding::gb18030);
}

// A mark picks the byte order and is cut; without one the bytes are read as little-endian.
std::optional<DecodedText> decode_utf16_text(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  if (bytes.starts_with("\xFF\xFE"))
    return utf16_text(bytes.substr(2), Utf16ByteOrder::little_endian);
  if (bytes.starts_with("\xFE\xFF")) return utf16_text(bytes.substr(2), Utf16ByteOrder::big_endian);
  return utf16_text(bytes, Utf16ByteOrder::little_endian);
}

std::optional<DecodedText> decode_utf16_text_in(std::string_view bytes, Utf16ByteOrder order) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  // Only a mark of the chosen order is dropped. A mark of the other order stays in the bytes and
  // is decoded with them.
  const std::string_view mark =
      order == Utf16ByteOrder::little_endian ? std::string_view("\xFF\xFE") : "\xFE\xFF";
  if (bytes.starts_with(mark)) bytes.remove_prefix(2);
  return utf16_text(bytes, order);
}

// The order comes from where the NUL bytes stand. The bytes go to the decoder as they are, with no
// mark removed.
std::optional<DecodedText> decode_utf16_text_by_nuls(std::string_view bytes) {
  const std::optional<Utf16ByteOrder> order = utf16_order_by_nuls(bytes);
  if (!order) return std::nullopt;
  return utf16_text(bytes, *order);
}

}  // namespace quillmere
