// The Tk layer: texts on their way into Tcl and back, and C++ failures in bound commands.
#include <stdexcept>

#include "tk/tk_error.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using namespace std::string_literals;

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
    EXPECT_EQ(interp().call(".box", "get", "1.0", "end-1c"), text);
  }
}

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

}  // namespace
}  // namespace quillmere::testing
