// How the batch tool treats its console.
#include "cli/console_decisions.h"

namespace quillmere::cli {

StreamRoute stream_route(const StreamFacts& facts) noexcept {
  // The NUL device is a character device without a console mode.
  return facts.character_device && facts.console_mode ? StreamRoute::console_text
                                                      : StreamRoute::bytes;
}

bool waits_for_key_at_the_end(std::size_t argument_count, unsigned processes_on_console,
                              bool input_is_console, bool output_is_console) noexcept {
  return argument_count == 0 && processes_on_console == 1 && input_is_console && output_is_console;
}

}  // namespace quillmere::cli
