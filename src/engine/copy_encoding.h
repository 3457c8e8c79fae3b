// The form of an output copy's bytes: its encoding, byte-order mark and line breaks, as the
// run's choices and the source make them; and the encoder from the working text to it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/charset_data.h"
#include "engine/decoding.h"
#include "engine/encoding_choices.h"

namespace quillmere {

struct TextStart;

struct CopyForm {
  enum class Target { utf8, utf16le, utf16be, charset };
  Target target = Target::utf8;
  Charset charset = Charset::gbk;          // for Target::charset
  bool bom = false;                        // UTF-8 and UTF-16 only
  LineBreak line_break = LineBreak::crlf;  // never none

  // UTF-8 with CR LF, the fast way of the writer.
  bool plain_utf8_crlf() const { return target == Target::utf8 && line_break == LineBreak::crlf; }
  friend bool operator==(const CopyForm&, const CopyForm&) = default;
};

// The copy's form for a source read as `start` says. `source_break` is the source's first
// line break (needed only for LineBreakChoice::source; none gives CR LF).
CopyForm copy_form(OutputEncoding encoding, LineBreakChoice line_breaks, const TextStart& start,
                   LineBreak source_break);

// The label a set's failures name it by: "GBK", "GB18030", "Big5", "Shift_JIS", "EUC-JP",
// "EUC-KR", "Windows-1252" (GB2312 is written as GBK).
const char* charset_label(Charset charset);

// The working text (UTF-8, LF line breaks), as it arrives in pieces cut anywhere, to the
// copy's bytes in a form other than plain_utf8_crlf (the byte-order mark is the writer's).
// A character the form's set has no form for throws FailureError with
// UnencodableCharacter; U+FEFF is left out of a legacy set's copy.
class CopyEncoder {
 public:
  explicit CopyEncoder(const CopyForm& form) : form_(form) {}
  // Appends the bytes of the piece to out.
  void encode(std::string_view piece, std::string& out);
  // After the last piece: a character cut off at the end fails as U+FFFD.
  void finish(std::string& out);

 private:
  void put(char32_t cp, std::string& out);
  [[noreturn]] void unencodable(char32_t cp) const;

  CopyForm form_;
  std::size_t line_ = 1;
  unsigned char held_[4] = {};  // the start of a character cut off at a piece's end
  std::size_t held_size_ = 0;
};

}  // namespace quillmere
