// Whether a streamed text came out as it went in, told while both stream past: the text
// that goes in and the text that comes out are compared as far as both have arrived, and
// only the part one side is ahead by is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/text_sink.h"

namespace quillmere {

// A sink in front of `next` for the text that comes out; the text that goes in is shown
// to it piece by piece with went_in(). Once the two differ it only passes the text on.
class StreamChangeCheck : public TextSink {
 public:
  explicit StreamChangeCheck(TextSink& next) : next_(next) {}

  // A piece of the text that goes in, valid until gone_through() is called once whatever
  // came out of it has been written: what has not been compared by then is kept.
  void went_in(std::string_view piece);
  void gone_through();
  // Instead of went_in() and gone_through(): the whole text that goes in, at once, valid
  // until finish(). Nothing is kept then, and output past its end differs at once.
  void went_in_whole(std::string_view text);
  void write(std::string_view piece) override;  // text that comes out
  void write_whole(std::string_view text) override;
  void finish() override;  // after the last piece of both

  bool differs() const { return differs_; }

 private:
  void compare(std::string_view& out);
  void check(std::string_view piece);

  TextSink& next_;
  std::string_view input_;  // of the current piece, not compared yet
  std::string held_input_;  // input from earlier pieces not compared yet, from held_at_ on
  std::size_t held_at_ = 0;
  std::string ahead_;         // output that came before the input it is to be compared with
  bool whole_input_ = false;  // input_ is all there is
  bool differs_ = false;
};

}  // namespace quillmere
