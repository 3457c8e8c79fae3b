// The Tk layer: texts on their way into Tcl and back, and C++ failures in bound commands.
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tk/background_work.h"
#include "tk/tk_error.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using namespace std::string_literals;

// Each text makes four round trips: through a Tcl variable, as the argument and result of a bound
// C++ command, as a list element, and through a text widget. The embedded NUL (kept by the s
// suffix) and the characters above U+FFFF must come back unchanged.
TEST_F(WindowTest, TextsComeBackFromTclByteForByte) {
  const std::string texts[] = {"plain", "中文 名", "a\0b"s, "emoji 😀 and 𠀀", "\u3000\n\t"};
  interp().create_command("::echo", [](const tk::CommandArgs& args) { return args.at(0); });
  tcl("text .box");
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    interp().set_var("::value", text);
    EXPECT_EQ(interp().get_var("::value"), text);
    EXPECT_EQ(interp().call("::echo", text), text);
    EXPECT_EQ(interp().list_elements(interp().make_list({text, "x"})).at(0), text);
    interp().call(".box", "delete", "1.0", "end");
    interp().call(".box", "insert", "1.0", text);
    // "end-1c" leaves out the newline a text widget always keeps after its last character, so only
    // the inserted text is compared.
    EXPECT_EQ(interp().call(".box", "get", "1.0", "end-1c"), text);
  }
}

// A std::exception's message becomes the Tcl error message that catch stores. Anything else
// thrown, here an int, still becomes a Tcl error with a fixed message, and eval raises it in C++
// as tk::TkError.
TEST_F(WindowTest, FailuresOfBoundCommandsBecomeTclErrors) {
  interp().create_command("::fails", [](const tk::CommandArgs&) -> std::string {
    throw std::runtime_error("规则文件坏了");
  });
  interp().create_command("::fails_oddly", [](const tk::CommandArgs&) -> std::string { throw 42; });
  EXPECT_EQ(tcl("catch ::fails message; set message"), "规则文件坏了");
  EXPECT_THROW(tcl("::fails_oddly"), tk::TkError);
  EXPECT_EQ(tcl("catch ::fails_oddly message; set message"),
            "command failed with an unknown failure");
}

// What the work posts runs on this thread, in order, then `finished`; the event loop
// (an `after` callback) goes on meanwhile; a stop request reaches the work.
TEST_F(WindowTest, BackgroundWorkReportsOnTheToolkitThreadInOrder) {
  tk::BackgroundWork work(interp());
  const std::thread::id toolkit_thread = std::this_thread::get_id();
  std::vector<int> received;
  bool finished = false;
  bool all_on_toolkit_thread = true;
  // tick reschedules itself every 5 ms, so ::ticks only grows while the event loop runs. Reaching
  // 10 below shows the loop kept going while the work ran.
  tcl("set ::ticks 0; proc tick {} { incr ::ticks; after 5 tick }; tick");
  work.start(
      [&](tk::BackgroundWork::Channel& channel) {
        // The work posts 0, 1, 2, … about once a millisecond until a stop is requested, then a
        // final -1. Each closure captures its own i by value.
        for (int i = 0; !channel.stop_requested(); ++i) {
          channel.post([&, i] {
            all_on_toolkit_thread = all_on_toolkit_thread && std::this_thread::get_id() == toolkit_thread;
            received.push_back(i);
          });
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        channel.post([&] { received.push_back(-1); });
      },
      [&] { finished = true; });
  EXPECT_TRUE(work.busy());
  ASSERT_TRUE(pump_until([&] { return std::stoi(tcl("set ::ticks")) >= 10; }));
  // The work only ends once a stop is requested, so finished must still be false here.
  EXPECT_FALSE(finished);
  work.request_stop();
  ASSERT_TRUE(pump_until([&] { return finished; }));
  EXPECT_FALSE(work.busy());
  EXPECT_TRUE(all_on_toolkit_thread);
  ASSERT_GE(received.size(), 2u);
  EXPECT_EQ(received.back(), -1);
  // Every value before the trailing -1 must equal its index: the posts arrive in the order they
  // were made, with none lost or repeated.
  for (std::size_t i = 0; i + 1 < received.size(); ++i) EXPECT_EQ(received[i], static_cast<int>(i));
  tcl("after cancel tick");
}

// A throw from the work still leads to finished being called. Its message reaches
// background_errors_ through the sink that interp() installs.
TEST_F(WindowTest, BackgroundWorkFailuresGoToTheBackgroundErrorSink) {
  tk::BackgroundWork work(interp());
  bool finished = false;
  work.start([](tk::BackgroundWork::Channel&) { throw std::runtime_error("读不了"); },
             [&] { finished = true; });
  ASSERT_TRUE(pump_until([&] { return finished; }));
  ASSERT_EQ(background_errors_.size(), 1u);
  EXPECT_NE(background_errors_[0].find("读不了"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::testing
