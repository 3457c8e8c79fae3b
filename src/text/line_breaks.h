// Unifying line breaks: CR LF and a lone CR each become one LF.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// Unifies a text that arrives in pieces, cut anywhere, also between the CR and the LF of
// one line break: a CR that ends a piece is written as an LF at once, and an LF that
// starts the next piece is then dropped as part of it.
class LineBreakUnifier {
 public:
  // Appends piece to out with its line breaks unified.
  void append(std::string_view piece, std::string& out);
  // Writes piece with its line breaks unified to out, which has room for piece.size()
  // bytes and lies apart from it; returns how many bytes were written.
  std::size_t unify_into(std::string_view piece, char* out);

  // Whether a CR has been met: what was appended differs from the pieces.
  bool changed() const { return changed_; }
  // Whether the last piece ended with a CR (an LF that begins the next one is its part).
  bool after_cr() const { return after_cr_; }

 private:
  bool after_cr_ = false;  // the last byte seen was a CR
  bool changed_ = false;
};

// The whole text at once, in place.
void unify_line_breaks(std::string& text);

// Whether every CR of text is followed by an LF and every LF follows a CR (a text without
// line breaks too): unifying its breaks and writing each LF as CR LF gives it back as it
// is. A CR at the end is followed by nothing.
bool has_only_crlf_breaks(std::string_view text);
// A text's first line break as it stood before unifying.
enum class LineBreak { none, crlf, lf, cr };

// The first line break among bytes of an ASCII-based encoding (no CR or LF byte is ever
// part of a longer character in those), or among UTF-16 code units in the given order
// (`big_endian`). Nothing when the bytes end with a CR, or with no line break at all,
// before it can be told (`at_end`: they are the whole text; none then, or a lone CR).
std::optional<LineBreak> first_line_break(std::string_view bytes, bool at_end = true);
std::optional<LineBreak> first_utf16_line_break(std::string_view bytes, bool big_endian,
                                                bool at_end = true);

}  // namespace quillmere
