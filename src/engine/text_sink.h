// A receiver of text that arrives in pieces, the end of each stage of a conversion.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

class TextSink {
 public:
  virtual ~TextSink() = default;
  // The next piece, valid during the call only.
  virtual void write(std::string_view piece) = 0;
  // The whole text in one piece (nothing else is written before finish()), valid as long
  // as the writer lives: a sink that keeps the text may keep this view instead of a copy.
  virtual void write_whole(std::string_view text) { write(text); }
  // No more text: hand on whatever is held back.
  virtual void finish() = 0;
};

// Collects a streamed text in one string.
class StringSink : public TextSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  void write(std::string_view piece) override { text_.append(piece); }
  void finish() override {}

 private:
  std::string& text_;
};

}  // namespace quillmere
