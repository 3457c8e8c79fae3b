// Plain replacement: exact, case-sensitive, left to right without overlap.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text_sink.h"

namespace quillmere {

// Position of the first occurrence of needle at or after from, or npos.
std::size_t find_text(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Every occurrence of find (not empty) replaced by replace: the replaced copy, or nothing
// when find does not occur.
std::optional<std::string> replace_plain_copy(std::string_view text, std::string_view find,
                                              std::string_view replace);

// One plain rule on a text that arrives in pieces: every occurrence, left to right without
// overlap, is replaced, also one that spans pieces; the result goes on to next as it is
// settled. Several streams in a row apply several rules to a text in one pass.
class PlainReplaceStream : public TextSink {
 public:
  PlainReplaceStream(std::string_view find, std::string_view replace, TextSink& next);
  void write(std::string_view piece) override;
  void finish() override;

 private:
  void process(std::string_view data, bool last);
  void ensure_room(std::size_t size);
  std::size_t emit(std::size_t used, std::string_view text);

  std::string find_;
  std::string replace_;
  TextSink& next_;
  std::string pending_;  // the end of the text so far, not settled yet
  std::string out_;      // room for each piece's result, reused
};

}  // namespace quillmere
