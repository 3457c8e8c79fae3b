// How the batch tool treats its console: which streams get console text, and when it
// waits for a key before its console window closes.
#pragma once

#include <cstddef>

namespace quillmere::cli {

// What the system says about one standard stream.
struct StreamFacts {
  bool character_device = false;  // the handle is a character device (a console, NUL, ...)
  bool console_mode = false;      // the system gives it a console mode: it is a console
};

enum class StreamRoute {
  console_text,  // written as UTF-16 text through the console (its code page plays no part)
  bytes,         // written as the UTF-8 bytes they are (a file, a pipe, the NUL device)
};

StreamRoute stream_route(const StreamFacts& facts) noexcept;

// Started by a double click: no arguments, and the console is the tool's own (no other
// process, such as a command prompt, is attached to it), with the keyboard and the
// screen on that console. Then the usage is shown and the console stays open until a key
// is pressed.
bool waits_for_key_at_the_end(std::size_t argument_count, unsigned processes_on_console,
                              bool input_is_console, bool output_is_console) noexcept;

// What the console says before it waits.
inline constexpr const char* kPressAnyKey = "按任意键关闭…";

}  // namespace quillmere::cli
