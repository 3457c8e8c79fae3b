// A stream buffer for a console that takes UTF-16: the UTF-8 written to it goes on as
// UTF-16, whole characters at a time.
#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace quillmere::cli {

class Utf16ConsoleBuffer : public std::streambuf {
 public:
  // Writes UTF-16 text to the console; false when it could not.
  using Writer = std::function<bool(std::u16string_view text)>;

  explicit Utf16ConsoleBuffer(Writer writer);
  ~Utf16ConsoleBuffer() override;
  Utf16ConsoleBuffer(const Utf16ConsoleBuffer&) = delete;
  Utf16ConsoleBuffer& operator=(const Utf16ConsoleBuffer&) = delete;

 protected:
  int_type overflow(int_type byte) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  // Hands on all that has come, but for the start of a character still to be completed.
  int sync() override;

 private:
  // Hands on the complete characters gathered so far; with `everything`, a cut-off
  // sequence at the end too (as U+FFFD).
  bool hand_on(bool everything);

  Writer writer_;
  std::string pending_;  // UTF-8 bytes not yet handed on
};

// How many of the last bytes of `bytes` are the start of a UTF-8 sequence that the bytes
// to come may still complete (0 to 3).
std::size_t unfinished_utf8_tail(std::string_view bytes) noexcept;

}  // namespace quillmere::cli
