// A receiver of text that arrives in pieces, the end of each stage of a conversion.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void write(std::string_view piece) = 0;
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
