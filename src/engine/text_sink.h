// A receiver of text that arrives in pieces, the end of each stage of a conversion.
#pragma once

#include <string_view>

namespace quillmere {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void write(std::string_view piece) = 0;
  // No more text: hand on whatever is held back.
  virtual void finish() = 0;
};

}  // namespace quillmere
