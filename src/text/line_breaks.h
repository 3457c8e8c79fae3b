// Unifying line breaks: CR LF and a lone CR each become one LF.
#pragma once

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

  // Whether a CR has been met: what was appended differs from the pieces.
  bool changed() const { return changed_; }

 private:
  bool after_cr_ = false;  // the last byte seen was a CR
  bool changed_ = false;
};

// The whole text at once, in place.
void unify_line_breaks(std::string& text);

}  // namespace quillmere
