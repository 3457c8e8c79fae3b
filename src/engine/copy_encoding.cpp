// The output copy's form and the encoder into it.
#include "engine/copy_encoding.h"

#include "engine/charset_codec.h"
#include "engine/decoding.h"
#include "engine/failure.h"
#include "engine/text_file_reader.h"
#include "text/utf8_decode.h"
#include "text/utf8_encode.h"
#include "text/utf8_lead_byte.h"

namespace quillmere {

namespace {

// The set a source read in `encoding` is written back in: GB2312 as GBK, its superset.
std::optional<Charset> source_charset(Encoding encoding) {
  // A source encoding with no legacy set passes on nothing here, and copy_form then falls back to
  // GBK.
  const std::optional<Charset> charset = charset_of(encoding);
  if (charset == Charset::gb2312) return Charset::gbk;
  return charset;
}

}  // namespace

CopyForm copy_form(OutputEncoding encoding, LineBreakChoice line_breaks, const TextStart& start,
                   LineBreak source_break) {
  CopyForm form;
  switch (encoding) {
    case OutputEncoding::utf8:
      // Plain UTF-8 keeps a byte-order mark only when the source began with one.
      form.bom = start.utf8_bom;
      break;
    case OutputEncoding::utf8_bom:
      form.bom = true;
      break;
    case OutputEncoding::gbk:
      form.target = CopyForm::Target::charset;
      form.charset = Charset::gbk;
      break;
    case OutputEncoding::gb18030:
      form.target = CopyForm::Target::charset;
      form.charset = Charset::gb18030;
      break;
    case OutputEncoding::source:
      // The copy follows the source: UTF-8 keeps the source's mark, UTF-16 keeps its byte order
      // and always gets a mark, and any other encoding is written in its set.
      if (start.encoding == Encoding::utf8) {
        form.bom = start.utf8_bom;
      } else if (start.encoding == Encoding::utf16) {
        form.target =
            start.utf16_big_endian ? CopyForm::Target::utf16be : CopyForm::Target::utf16le;
        form.bom = true;
      } else {
        form.target = CopyForm::Target::charset;
        form.charset = source_charset(start.encoding).value_or(Charset::gbk);
      }
      break;
  }
  switch (line_breaks) {
    case LineBreakChoice::crlf:
      form.line_break = LineBreak::crlf;
      break;
    case LineBreakChoice::lf:
      form.line_break = LineBreak::lf;
      break;
    case LineBreakChoice::source:
      // A source with no line break, such as a one-line file, gets CR LF, so the form's line break
      // is never none.
      form.line_break = source_break == LineBreak::none ? LineBreak::crlf : source_break;
      break;
  }
  return form;
}

const char* charset_label(Charset charset) {
  switch (charset) {
    case Charset::gbk:
    case Charset::gb2312:
      return "GBK";
    case Charset::gb18030:
      return "GB18030";
    case Charset::big5:
      return "Big5";
    case Charset::shift_jis:
      return "Shift_JIS";
    case Charset::euc_jp:
      return "EUC-JP";
    case Charset::euc_kr:
      return "EUC-KR";
    case Charset::windows_1252:
      return "Windows-1252";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

void CopyEncoder::unencodable(char32_t cp) const {
  unsigned char utf8[4];
  // The character is reported as UTF-8 bytes, with line_, the line put had counted up to when it
  // failed.
  const std::size_t length = encode_utf8(cp, utf8);
  throw FailureError(UnencodableCharacter{line_,
                                          std::string(reinterpret_cast<const char*>(utf8), length),
                                          charset_label(form_.charset)});
}

void CopyEncoder::put(char32_t cp, std::string& out) {
  if (cp == '\n') {
    ++line_;
    switch (form_.line_break) {
      case LineBreak::crlf:
        // The CR goes through put first, so in UTF-16 it also becomes a two-byte unit; the LF then
        // falls through and is encoded.
        put('\r', out);
        break;
      case LineBreak::cr:
        cp = '\r';
        break;
      case LineBreak::lf:
      case LineBreak::none:
        break;
    }
  }
  switch (form_.target) {
    case CopyForm::Target::utf8: {
      unsigned char bytes[4];
      out.append(reinterpret_cast<const char*>(bytes), encode_utf8(cp, bytes));
      return;
    }
    case CopyForm::Target::utf16le:
    case CopyForm::Target::utf16be: {
      const bool big = form_.target == CopyForm::Target::utf16be;
      const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8 & 0xFF);
        const char low = static_cast<char>(u & 0xFF);
        // Big-endian writes the high byte first, little-endian the low byte first.
        out.push_back(big ? high : low);
        out.push_back(big ? low : high);
      };
      // Past the BMP a surrogate pair is written, e.g. U+1F600: 0xF600 shifted right by 10 gives
      // 0x3D, so D83D, and its low ten bits 0x200 give DE00.
      if (cp < 0x10000) {
        unit(cp);
      } else {
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
      }
      return;
    }
    case CopyForm::Target::charset: {
      if (cp == 0xFEFF) return;  // a byte-order mark means nothing in a legacy set
      unsigned char bytes[4];
      const std::size_t length = charset_encoder(form_.charset).encode(cp, bytes);
      // A length of 0 means the set has no form for the character, so the file fails.
      if (length == 0) unencodable(cp);
      out.append(reinterpret_cast<const char*>(bytes), length);
      return;
    }
  }
}

void CopyEncoder::encode(std::string_view piece, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const unsigned char* const end = p + piece.size();
  // A character cut off at the end of the piece before: completed from this one.
  while (held_size_ != 0 && p < end) {
    // Bytes are held until the lead byte's length is reached; e.g. a three-byte character cut
    // after its first byte is completed by two bytes of this piece.
    held_[held_size_++] = *p++;
    if (held_size_ < utf8_lead_byte(held_[0]).length) continue;
    const std::string_view whole(reinterpret_cast<const char*>(held_), held_size_);
    held_size_ = 0;
    const std::optional<Utf8CodePoint> cp = decode_utf8_at(whole, 0);
    put(cp ? cp->value : 0xFFFD, out);
  }
  // ASCII runs are appended in one go for UTF-8 and the legacy sets; UTF-16 needs two bytes per
  // character, so every byte goes through put.
  const bool ascii_as_is =
      form_.target == CopyForm::Target::utf8 || form_.target == CopyForm::Target::charset;
  while (p < end) {
    if (*p < 0x80) {
      // Line feeds always go through put, for the chosen line break and the line count.
      if (*p == '\n' || !ascii_as_is) {
        put(*p++, out);
        continue;
      }
      const unsigned char* run = p;
      while (p < end && *p < 0x80 && *p != '\n') ++p;
      out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
      continue;
    }
    const std::size_t length = utf8_lead_byte(*p).length;
    if (length == 0) {  // not the start of a character: the text is never so
      put(0xFFFD, out);
      ++p;
      continue;
    }
    // A character cut off by the piece's end is held, at most three bytes, until the next encode
    // or finish.
    if (static_cast<std::size_t>(end - p) < length) {
      while (p < end) held_[held_size_++] = *p++;
      break;
    }
    const std::optional<Utf8CodePoint> cp =
        decode_utf8_at(std::string_view(reinterpret_cast<const char*>(p), length), 0);
    // An invalid sequence becomes U+FFFD, and p still moves past all of its bytes.
    put(cp ? cp->value : 0xFFFD, out);
    p += length;
  }
}

void CopyEncoder::finish(std::string& out) {
  // Leftover held bytes become U+FFFD; a set with no form for it fails like any other character.
  if (held_size_ != 0) {
    held_size_ = 0;
    put(0xFFFD, out);
  }
}

}  // namespace quillmere
