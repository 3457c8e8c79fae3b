// Decoding input files: UTF-8, GBK and GB2312 through tables, UTF-16; GBK also in pieces.
#include "engine/decoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/charset_table.h"
#include "text/ascii_run.h"
#include "text/large_buffer.h"
#include "text/line_breaks.h"
#include "text/utf16.h"
#include "text/utf8_bom.h"
#include "text/utf8_check.h"
#include "text/utf8_encode.h"

namespace quillmere {

namespace {

void append_utf8(std::string& out, char32_t cp) {
  unsigned char bytes[4];
  out.append(reinterpret_cast<const char*>(bytes), encode_utf8(cp, bytes));
}

// A double-byte table with each entry's UTF-8 form ready to copy: the low three bytes
// hold the UTF-8 bytes (GBK and GB2312 hold only code points below U+10000), the top
// byte the length: 0 for bytes that do not decode, kLead for a lead byte.
class DbcsDecoder {
 public:
  explicit DbcsDecoder(DbcsCharset charset) {
    const std::vector<char32_t> table = build_dbcs_table(charset);
    packed_.resize(table.size());
    for (size_t i = 0; i < table.size(); ++i) packed_[i] = pack(table[i]);
  }

  // `unify_breaks`: CR LF and a lone CR become one LF on the way (a CR or LF byte is never
  // the second byte of a pair, so that is the same as unifying the decoded text).
  std::optional<std::string> decode(std::string_view bytes, bool unify_breaks = false) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    // Two bytes never grow beyond three, but a single high byte can become three, so the
    // input goes in chunks, each with room for its worst case.
    constexpr size_t kChunk = 16 * 1024;
    std::string out;
    reserve_large(out, bytes.size() + bytes.size() / 2 + 3 * kChunk + 8);
    size_t w = 0;
    while (p < end) {
      const size_t chunk = std::min(static_cast<size_t>(end - p), kChunk);
      if (out.size() < w + 3 * chunk + 8) {
        out.resize(std::max(w + 3 * chunk + 8, out.size() + out.size() / 2));
      }
      char* dst = out.data() + w;
      char* const chunk_start = dst;
      const unsigned char* const stop = decode_run(p, p + chunk, end, dst, unify_breaks);
      if (stop < p + chunk) return std::nullopt;  // bytes that do not decode, or a lone lead
      p = stop;
      w += static_cast<size_t>(dst - chunk_start);
    }
    out.resize(w);
    return out;
  }

  // Decodes the characters that begin in [p, stop) into dst, which has room for three
  // bytes per byte and eight more; a pair's second byte and the LF of a CR LF may lie in
  // [stop, end). Returns where it stopped: at or past stop once done, else at a lead byte
  // whose second byte is not there, or at bytes that do not decode (dst is then undefined).
  const unsigned char* decode_run(const unsigned char* p, const unsigned char* stop,
                                  const unsigned char* end, char*& dst, bool unify_breaks) const {
    while (p < stop) {
      if (*p < 0x80) {
        if (stop - p >= 8 && all_ascii8(p) && !(unify_breaks && has_cr8(p))) {
          std::memcpy(dst, p, 8);
          p += 8;
          dst += 8;
        } else if (unify_breaks && *p == '\r') {
          *dst++ = '\n';
          if (++p < end && *p == '\n') ++p;
        } else {
          *dst++ = static_cast<char>(*p++);
        }
        continue;
      }
      uint32_t entry = packed_[*p];
      if (entry >> 24 == kLead) {
        if (end - p < 2) return p;
        entry = packed_[256 + (static_cast<unsigned>(p[0]) << 8 | p[1])];
        if (entry >> 24 == 0) return p;
        p += 2;
      } else {
        if (entry >> 24 == 0) return p;
        ++p;
      }
      std::memcpy(dst, &entry, 4);  // little-endian: the UTF-8 bytes come first
      dst += entry >> 24;
    }
    return p;
  }

  bool is_lead(unsigned char byte) const { return packed_[byte] >> 24 == kLead; }

 private:
  static constexpr uint32_t kLead = 0xFF;
  static_assert(std::endian::native == std::endian::little, "packed entries are copied as bytes");

  static uint32_t pack(char32_t cp) {
    if (cp == kLeadByte) return kLead << 24;
    if (cp == kInvalidChar || cp >= 0x10000 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    std::string utf8;
    append_utf8(utf8, cp);
    uint32_t entry = static_cast<uint32_t>(utf8.size()) << 24;
    for (size_t i = 0; i < utf8.size(); ++i)
      entry |= static_cast<uint32_t>(static_cast<unsigned char>(utf8[i])) << (8 * i);
    return entry;
  }

  static bool has_cr8(const unsigned char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    const uint64_t x = word ^ 0x0D0D0D0D0D0D0D0DULL;  // a zero byte where a CR was
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
  }

  std::vector<uint32_t> packed_;
};

const DbcsDecoder& gbk_decoder() {
  static const DbcsDecoder decoder(DbcsCharset::gbk);
  return decoder;
}

const DbcsDecoder& gb2312_decoder() {
  static const DbcsDecoder decoder(DbcsCharset::gb2312);
  return decoder;
}

}  // namespace

const char* encoding_name(Encoding e) {
  switch (e) {
    case Encoding::utf8:
      return "utf-8";
    case Encoding::gbk:
      return "gbk";
    case Encoding::gb2312:
      return "gb2312";
    case Encoding::utf16:
      return "utf-16";
  }
  return "?";
}

ReadEncoding read_encoding_of(const DecodedText& decoded) {
  switch (decoded.encoding) {
    case Encoding::utf8:
      return decoded.utf8_bom ? ReadEncoding::utf8_bom : ReadEncoding::utf8;
    case Encoding::gbk:
      return ReadEncoding::gbk;
    case Encoding::gb2312:
      return ReadEncoding::gb2312;
    case Encoding::utf16:
      return decoded.utf16_big_endian ? ReadEncoding::utf16be : ReadEncoding::utf16le;
  }
  return ReadEncoding::utf8;
}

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
    case ReadEncoding::utf16le:
      return "UTF-16LE";
    case ReadEncoding::utf16be:
      return "UTF-16BE";
  }
  return "?";
}

std::optional<std::string> decode_gbk(std::string_view bytes) {
  return gbk_decoder().decode(bytes);
}

std::optional<std::string> decode_gb2312(std::string_view bytes) {
  return gb2312_decoder().decode(bytes);
}

std::optional<std::string> decode_utf16(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  Utf16ByteOrder order = Utf16ByteOrder::little_endian;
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

std::optional<size_t> GbkPieceDecoder::decode(std::string_view piece, char* out) {
  if (piece.empty()) return 0;
  const DbcsDecoder& decoder = gbk_decoder();
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const unsigned char* const end = p + piece.size();
  char* dst = out;
  if (after_cr_) {  // the LF of a CR LF the piece before ended with
    after_cr_ = false;
    if (*p == '\n') ++p;
  }
  if (held_) {  // the second byte of a pair the piece before ended with
    const unsigned char pair[2] = {lead_, *p};
    if (decoder.decode_run(pair, pair + 1, pair + 2, dst, true) < pair + 1) return std::nullopt;
    held_ = false;
    ++p;
  }
  const unsigned char* const stop = decoder.decode_run(p, end, end, dst, true);
  if (stop < end) {
    if (stop + 1 != end || !decoder.is_lead(*stop)) return std::nullopt;
    held_ = true;
    lead_ = *stop;
  } else {
    after_cr_ = end[-1] == '\r';
  }
  return static_cast<size_t>(dst - out);
}

std::optional<DecodedText> decode_utf8_text(std::string_view bytes) {
  if (!is_strict_utf8(bytes)) return std::nullopt;
  const bool bom = bytes.starts_with(kUtf8Bom);
  if (bom) bytes.remove_prefix(kUtf8Bom.size());
  std::string text(bytes);
  unify_line_breaks(text);
  return DecodedText{std::move(text), Encoding::utf8, bom};
}

std::optional<DecodedText> decode_gbk_text(std::string_view bytes) {
  std::optional<std::string> text = gbk_decoder().decode(bytes, true);
  if (!text) return std::nullopt;
  return DecodedText{std::move(*text), Encoding::gbk};
}

std::optional<DecodedText> decode_gb2312_text(std::string_view bytes) {
  std::optional<std::string> text = gb2312_decoder().decode(bytes, true);
  if (!text) return std::nullopt;
  return DecodedText{std::move(*text), Encoding::gb2312};
}

std::optional<DecodedText> decode_utf16_text(std::string_view bytes) {
  std::optional<std::string> text = decode_utf16(bytes);
  if (!text) return std::nullopt;
  unify_line_breaks(*text);
  DecodedText decoded{std::move(*text), Encoding::utf16};
  decoded.utf16_big_endian = bytes.starts_with("\xFE\xFF");
  return decoded;
}

}  // namespace quillmere
