// Which standard streams get console text, and when the batch tool waits for a key.
#include "cli/console_decisions.h"

#include <gtest/gtest.h>

namespace quillmere::cli {
namespace {

TEST(ConsoleDecisions, OnlyARealConsoleGetsConsoleText) {
  struct Case {
    const char* what;
    StreamFacts facts;
    StreamRoute route;
  };
  const Case cases[] = {
      {"console", {true, true}, StreamRoute::console_text},
      {"NUL device or serial port", {true, false}, StreamRoute::bytes},
      {"file or pipe", {false, false}, StreamRoute::bytes},
      {"no handle", {}, StreamRoute::bytes},
  };
  for (const Case& c : cases) EXPECT_EQ(stream_route(c.facts), c.route) << c.what;
}

// A double click gives the tool a console of its own and no arguments; from a command
// prompt the prompt shares the console; redirected, nobody could see the page or press.
TEST(ConsoleDecisions, WaitsForAKeyOnlyWhenStartedByADoubleClick) {
  struct Case {
    const char* what;
    std::size_t arguments;
    unsigned processes;
    bool input_console, output_console;
    bool waits;
  };
  const Case cases[] = {
      {"double click", 0, 1, true, true, true},
      {"from a command prompt", 0, 2, true, true, false},
      {"with paths", 2, 1, true, true, false},
      {"input redirected", 0, 1, false, true, false},
      {"output redirected", 0, 1, true, false, false},
      {"no console at all", 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(waits_for_key_at_the_end(c.arguments, c.processes, c.input_console, c.output_console),
              c.waits)
        << c.what;
  }
}

}  // namespace
}  // namespace quillmere::cli
