// A real drag and drop onto the file list: a second Tk process offers files as a drag
// source, and xdotool drives the pointer of a private X server from there to the list.
#include <chrono>
#include <fstream>
#include <thread>

#include "child_process.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

// File managers hand names over as percent-encoded file URIs.
std::string file_uri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

// The drag source: one label at the top-left corner of the screen offering the names
// listed in names.txt (UTF-8, one a line). It writes "ready" once it is on screen.
constexpr const char* kDragSource = R"tcl(
package require tkdnd
set names_file [open names.txt r]
fconfigure $names_file -encoding utf-8
set ::names [split [string trimright [read $names_file] "\n"] "\n"]
close $names_file
wm geometry . 200x100+0+0
label .source -text DRAG -background yellow
place .source -x 0 -y 0 -width 200 -height 100
tkdnd::drag_source register .source DND_Files
bind .source <<DragInitCmd>> {list copy DND_Files $::names}
tkwait visibility .source
close [open ready w]
after 30000 exit
)tcl";

class RealDragTest : public WindowTest {
 protected:
  ~RealDragTest() override {
    window_.reset();
    interp_.reset();
  }

  // Runs the event loop until `done` holds or the time is up.
  template <typename Condition>
  bool pump_until(Condition done, std::chrono::seconds limit = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      settle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // A display of its own, so that no other test's window can come between the source and
  // the list.
  ScopedDisplay display_{PrivateDisplay::shared().name()};
};

TEST_F(RealDragTest, NamesWithSpacesAndChineseArriveExactly) {
  start_window();
  const std::vector<std::string> paths = {file("中文 名.txt"), file("a  b.txt"),
                                          file("100% 完成.md"), file("原样 名.txt")};
  for (const std::string& path : paths) write_bytes(path, "x");
  {
    std::ofstream names(file("names.txt"), std::ios::binary);
    // Three percent-encoded as file managers send them; the last as tkdnd itself sends a
    // plain path: "file://" and the raw UTF-8 bytes.
    names << file_uri(paths[0]) << "\n"
          << file_uri(paths[1]) << "\n"
          << file_uri(paths[2]) << "\n"
          << paths[3] << "\n";
    std::ofstream(file("source.tcl"), std::ios::binary) << kDragSource;
  }
  ChildProcess source({"wish", file("source.tcl")});
  ASSERT_TRUE(pump_until([&] { return std::filesystem::exists(file("ready")); }))
      << "the drag source did not come up";

  const int target_x = std::stoi(interp().call("winfo", "rootx", list_box(file_list).path())) + 150;
  const int target_y = std::stoi(interp().call("winfo", "rooty", list_box(file_list).path())) + 60;
  std::vector<std::string> moves = {"xdotool", "mousemove", "100", "50", "mousedown", "1"};
  for (int step = 1; step <= 8; ++step) {
    moves.insert(moves.end(),
                 {"sleep", "0.1", "mousemove", std::to_string(100 + (target_x - 100) * step / 8),
                  std::to_string(50 + (target_y - 50) * step / 8)});
  }
  moves.insert(moves.end(), {"sleep", "0.3", "mouseup", "1"});
  ChildProcess pointer(moves);
  ASSERT_TRUE(pump_until([&] { return pointer.exit_status().has_value(); }));
  EXPECT_EQ(pointer.exit_status(), 0);
  ASSERT_TRUE(pump_until([&] { return !file_rows().empty(); })) << "nothing was dropped";
  EXPECT_EQ(file_rows(), paths);
}

}  // namespace
}  // namespace quillmere::testing
