// Reading an input file by the read-encoding order: the order as a table of decoders, and
// the source that walks it, handing the text on as it is decoded.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/decoding.h"
#include "engine/encoding_choices.h"

namespace quillmere {

class NulCensus;

// How the text of one encoding the source tries begins.
struct TextStart {
  Encoding encoding = Encoding::utf8;
  bool utf8_bom = false;          // as in DecodedText
  bool utf16_big_endian = false;  // as in DecodedText
  // How many bytes of text to expect, as far as the file's size tells (0: not known).
  std::size_t size_hint = 0;
  // The file's first line break as it stands there, when the decoder has seen it (a
  // streaming decoder only knows what its first piece holds).
  std::optional<LineBreak> first_break = std::nullopt;

  ReadEncoding read_encoding() const;
};

// Takes a file's text from the source. Each encoding tried begins anew; one that fails
// part-way is abandoned, and whatever came of it is void.
class StretchWork;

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
  // Where the receiver can take a big file's text in stretches that are worked on at once
  // (line_stretches.h), asked after begin(): the work it does on them. None by default.
  virtual StretchWork* stretch_work() { return nullptr; }
  // The encoding begun turned out not to fit after all.
  virtual void abandon() = 0;
};

// A decoder that hands the text on as the file is read: false as soon as the bytes turn
// out not to fit, after the text before them was handed on (but never before begin()).
// Every byte it reads goes into `census` too, when there is one. Throws FileError.
using StreamingDecoder = bool (*)(std::string_view utf8_path, TextReceiver& receiver,
                                  std::size_t piece_size, NulCensus* census);
// A decoder of all of a file's bytes at once (decoding.h).
using WholeDecoder = std::optional<DecodedText> (*)(std::string_view bytes);

// One encoding of the read order. An entry that can stream is read that way; the whole
// decoder gives the same text from bytes in memory.
struct ReadOrderEntry {
  Encoding encoding;
  StreamingDecoder streaming;  // nullptr: read whole
  WholeDecoder whole;
};

// The encodings to try on a file, in turn.
struct ReadOrder {
  std::span<const ReadOrderEntry> entries;
  // Before the entries: a file whose NUL bytes point to one byte order of UTF-16 (see
  // text/nul_parity.h) and that decodes so is read as UTF-16 in that order.
  bool utf16_by_nuls = false;
};

// The pieces a file is read in: small enough that a piece, its text and the copy writer's
// buffer stay in the processor's second-level cache together (larger pieces made the
// system's copies into and out of them the slowest part of a run).
inline constexpr std::size_t kReadPieceSize = 64 * 1024;

// Automatic: UTF-16 without a byte-order mark by its NULs, then "utf-8", "gbk", "gb2312",
// "gb18030", "utf-16": the first under which the whole file decodes wins. A chosen
// encoding: that one alone.
ReadOrder read_order(ReadChoice choice = ReadChoice::automatic);

// The encoding a choice other than automatic reads in, as the preview and the dry run name it
// (UTF-8 without a mark); nothing for automatic.
std::optional<ReadEncoding> chosen_read_encoding(ReadChoice choice);

// The source: tries the order on the file and hands the text of each entry it tries to
// `receiver`, abandoning each that fails part-way (or that fitted, when the file's NULs
// then turn out to make it UTF-16). The bytes are read whole (once) only for an entry that
// cannot stream. Returns whether an entry fitted: the receiver then has its whole text.
// Throws FileError.
bool read_text_by_order(std::string_view utf8_path, TextReceiver& receiver,
                        const ReadOrder& order = read_order(),
                        std::size_t piece_size = kReadPieceSize);

// The first line break of a file in the encoding `start` names, found by reading it from
// the start (for a streamed file whose first piece held none). Throws FileError.
LineBreak first_line_break_in_file(std::string_view utf8_path, const TextStart& start);

// The streaming decoders of the read order. UTF-8: each piece is checked and its line breaks
// unified while its bytes are still in the cache (or, for a receiver that takes them, a
// piece of CR LF line breaks only is handed on as it is); begin() says whether the file begins
// with a byte-order mark.
bool stream_utf8_text_file(std::string_view utf8_path, TextReceiver& receiver,
                           std::size_t piece_size = kReadPieceSize, NulCensus* census = nullptr);
// GBK: a pair or CR LF cut between pieces is put together again.
bool stream_gbk_text_file(std::string_view utf8_path, TextReceiver& receiver,
                          std::size_t piece_size = kReadPieceSize, NulCensus* census = nullptr);

namespace detail {

// The file's text kept whole, as the source reads it.
std::optional<DecodedText> read_text_file(std::string_view utf8_path,
                                          std::size_t piece_size = kReadPieceSize);

// The read order over bytes in memory, by each entry's whole decoder.
std::optional<DecodedText> decode_by_read_order(std::string_view bytes,
                                                const ReadOrder& order = read_order());

}  // namespace detail

}  // namespace quillmere
