// Decoding input files: the decoders of the read-encoding order and of the encodings a user
// can choose, and line-break normalisation.
//
// The working text is UTF-8 in which every line break is a single LF.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/charset_data.h"
#include "text/line_breaks.h"
#include "text/utf16.h"

namespace quillmere {

enum class Encoding {
  utf8,
  gbk,
  gb2312,
  gb18030,
  utf16,
  big5,
  shift_jis,
  euc_jp,
  euc_kr,
  windows_1252,
};

// "utf-8", "gbk", "gb2312", "gb18030", "utf-16", "big5", "shift_jis", "euc-jp", "euc-kr",
// "windows-1252"
const char* encoding_name(Encoding e);

// The legacy set an encoding decodes through; nothing for UTF-8 and UTF-16.
std::optional<Charset> charset_of(Encoding encoding);

struct DecodedText {
  std::string text;  // UTF-8, LF line breaks only
  Encoding encoding;
  // "utf-8" only: the file began with a byte-order mark. The mark is not part of text (so
  // that "^" matches at the first line); the output copy begins with it again.
  bool utf8_bom = false;
  // "utf-16" only: the bytes were big-endian.
  bool utf16_big_endian = false;
  // The text's first line break as it stood in the file.
  LineBreak first_break = LineBreak::none;
};

// How a file was read, as the preview and the dry run name it.
enum class ReadEncoding {
  utf8,
  utf8_bom,
  gbk,
  gb2312,
  gb18030,
  utf16le,
  utf16be,
  big5,
  shift_jis,
  euc_jp,
  euc_kr,
  windows_1252,
};

ReadEncoding read_encoding_of(const DecodedText& decoded);
// "UTF-8", "UTF-8 (BOM)", "GBK", "GB2312", "GB18030", "UTF-16LE", "UTF-16BE", "Big5",
// "Shift_JIS", "EUC-JP", "EUC-KR", "Windows-1252"
const char* read_encoding_label(ReadEncoding e);

// The whole decoders (text_file_reader.h holds the order): a file's bytes as a working
// text, its line breaks unified, or nothing when they do not fit. "utf-8" is strict and
// keeps a leading byte-order mark apart; "utf-16" notes the byte order its mark chose
// (little-endian without one).
std::optional<DecodedText> decode_utf8_text(std::string_view bytes);
std::optional<DecodedText> decode_gbk_text(std::string_view bytes);
std::optional<DecodedText> decode_gb2312_text(std::string_view bytes);
std::optional<DecodedText> decode_gb18030_text(std::string_view bytes);
std::optional<DecodedText> decode_utf16_text(std::string_view bytes);
// UTF-16 in one byte order, chosen: a leading mark of that order is dropped.
std::optional<DecodedText> decode_utf16_text_in(std::string_view bytes, Utf16ByteOrder order);
// UTF-16 without a mark in the byte order its NUL bytes point to (text/nul_parity.h);
// nothing when they point to none, or the bytes do not decode in that order.
std::optional<DecodedText> decode_utf16_text_by_nuls(std::string_view bytes);
// One of the table-driven sets: gbk, gb2312, gb18030, big5, shift_jis, euc_jp, euc_kr,
// windows_1252.
std::optional<DecodedText> decode_charset_text(std::string_view bytes, Encoding encoding);

// GBK decoded piece by piece, its line breaks unified: the texts of all pieces joined are
// the text decode_gbk_text gives the whole bytes. A pair or a CR LF cut between two
// pieces is put together again.
class GbkPieceDecoder {
 public:
  // The room the text of a piece of `size` bytes may take.
  static constexpr std::size_t room_for(std::size_t size) { return 3 * size + 16; }
  // Decodes the next piece into out, which has room_for(piece.size()) bytes; the length
  // of its text, or nothing as soon as the bytes are not GBK.
  std::optional<std::size_t> decode(std::string_view piece, char* out);
  // After the last piece: false when the bytes ended inside a pair.
  bool finish() const { return !held_; }

 private:
  bool held_ = false;  // the piece before ended with the first byte of a pair, lead_
  unsigned char lead_ = 0;
  bool after_cr_ = false;  // the piece before ended with a CR
};

// The single decoders after UTF-8 (see text/utf8_check.h). Each returns UTF-8 text with
// its line breaks still as they were.
std::optional<std::string> decode_gbk(std::string_view bytes);
std::optional<std::string> decode_gb2312(std::string_view bytes);
std::optional<std::string> decode_gb18030(std::string_view bytes);
// A byte-order mark chooses the byte order and is dropped; without one the bytes are
// little-endian. An odd byte count or an unpaired surrogate fails.
std::optional<std::string> decode_utf16(std::string_view bytes);

}  // namespace quillmere
