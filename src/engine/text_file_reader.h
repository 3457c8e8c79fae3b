// Reading an input file by the read-encoding order: the order as a table of decoders, and
// the source that walks it, handing the text on as it is decoded.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/decoding.h"

namespace quillmere {

// How the text of one encoding the source tries begins.
struct TextStart {
  Encoding encoding = Encoding::utf8;
  bool utf8_bom = false;          // as in DecodedText
  bool utf16_big_endian = false;  // as in DecodedText
  // How many bytes of text to expect, as far as the file's size tells (0: not known).
  std::size_t size_hint = 0;

  ReadEncoding read_encoding() const;
};

// Takes a file's text from the source. Each encoding tried begins anew; one that fails
// part-way is abandoned, and whatever came of it is void.
class TextReceiver {
 public:
  virtual ~TextReceiver() = default;
  // Before the first piece of an encoding.
  virtual void begin(const TextStart& start) = 0;
  // The next piece of the text (the mark left out, line breaks unified), valid during the
  // call only, and how much of the file had been read before its bytes, from 0 to 1.
  virtual void piece(std::string_view text, double fraction) = 0;
  // The whole text at once, from a decoder that needs all of the bytes (instead of pieces).
  virtual void whole(std::string text) = 0;
  // Whether the receiver takes a piece whose line breaks are all CR LF as it stands in the
  // file (crlf_piece), asked after begin(); only then are pieces handed on that way.
  virtual bool takes_crlf_pieces() const { return false; }
  // Instead of piece(): bytes in which every CR is followed by an LF and every LF follows a
  // CR; the piece of text is these bytes with each CR LF as one LF.
  virtual void crlf_piece(std::string_view bytes, double fraction) {
    (void)bytes;
    (void)fraction;
  }
  // The encoding begun turned out not to fit after all.
  virtual void abandon() = 0;
};

// A decoder that hands the text on as the file is read: false as soon as the bytes turn
// out not to fit, after the text before them was handed on (but never before begin()).
// Throws FileError.
using StreamingDecoder = bool (*)(std::string_view utf8_path, TextReceiver& receiver,
                                  std::size_t piece_size);
// A decoder of all of a file's bytes at once (decoding.h).
using WholeDecoder = std::optional<DecodedText> (*)(std::string_view bytes);

// One encoding of the read order. An entry that can stream is read that way; the whole
// decoder gives the same text from bytes in memory.
struct ReadOrderEntry {
  Encoding encoding;
  StreamingDecoder streaming;  // nullptr: read whole
  WholeDecoder whole;
};

// "utf-8", "gbk", "gb2312", "utf-16": the first under which the whole file decodes wins.
std::span<const ReadOrderEntry> read_order();

// The pieces a file is read in: small enough that a piece, its text and the copy writer's
// buffer stay in the processor's second-level cache together (larger pieces made the
// system's copies into and out of them the slowest part of a run).
inline constexpr std::size_t kReadPieceSize = 64 * 1024;

// The source: tries the entries of `order` in turn on the file and hands the text of each
// to `receiver`, abandoning each that fails part-way. The bytes are read whole (once) only
// for an entry that cannot stream. Returns whether an entry fitted: the receiver then has
// its whole text. Throws FileError.
bool read_text_by_order(std::string_view utf8_path, TextReceiver& receiver,
                        std::span<const ReadOrderEntry> order = read_order(),
                        std::size_t piece_size = kReadPieceSize);

// The streaming decoders of the read order. UTF-8: each piece is checked and its line breaks
// unified while its bytes are still in the cache (or, for a receiver that takes them, a
// piece of CR LF line breaks only is handed on as it is); begin() says whether the file begins
// with a byte-order mark.
bool stream_utf8_text_file(std::string_view utf8_path, TextReceiver& receiver,
                           std::size_t piece_size = kReadPieceSize);
// GBK: a pair or CR LF cut between pieces is put together again.
bool stream_gbk_text_file(std::string_view utf8_path, TextReceiver& receiver,
                          std::size_t piece_size = kReadPieceSize);

namespace detail {

// The file's text kept whole, as the source reads it.
std::optional<DecodedText> read_text_file(std::string_view utf8_path,
                                          std::size_t piece_size = kReadPieceSize);

// The read order over bytes in memory, by each entry's whole decoder.
std::optional<DecodedText> decode_by_read_order(std::string_view bytes);

}  // namespace detail

}  // namespace quillmere
