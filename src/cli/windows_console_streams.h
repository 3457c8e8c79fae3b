// Windows only: the batch tool's standard output and standard error, each written as
// console text when it is a console and as UTF-8 bytes when it is redirected.
#pragma once
#ifdef _WIN32

#include <memory>
#include <ostream>

#include "cli/console_text_buffer.h"

namespace quillmere::cli {

class ConsoleStreams {
 public:
  ConsoleStreams();
  ~ConsoleStreams();
  ConsoleStreams(const ConsoleStreams&) = delete;
  ConsoleStreams& operator=(const ConsoleStreams&) = delete;

  std::ostream& out() { return *out_; }
  std::ostream& err() { return *err_; }

  // Started by a double click with no arguments (see waits_for_key_at_the_end).
  bool waits_for_key(std::size_t argument_count) const;
  // Waits until a key is pressed on the console.
  static void wait_for_key();

 private:
  std::unique_ptr<Utf16ConsoleBuffer> out_buffer_, err_buffer_;
  std::unique_ptr<std::ostream> out_console_, err_console_;
  std::ostream* out_;
  std::ostream* err_;
  bool out_is_console_ = false;
};

}  // namespace quillmere::cli

#endif  // _WIN32
