// Opening an address with the default handler: a stand-in "xdg-open" on PATH records
// the arguments it was started with.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/resource_lookup.h"
#include "scoped_env.h"
#include "support/temp_dir.h"

namespace quillmere::desktop {
namespace {

namespace fs = std::filesystem;
using quillmere::testing::read_bytes;
using quillmere::testing::ScopedEnv;
using quillmere::testing::TempDir;
using quillmere::testing::write_bytes;

// Waits (until a "go" file exists, when asked to), then writes its argument count and
// its arguments, each ended by a NUL byte, to "call" in its own folder.
constexpr const char* kStandIn = R"(#!/bin/sh
here=$(dirname "$0")
if [ -e "$here/hold" ]; then
  n=0
  while [ ! -e "$here/go" ] && [ $n -lt 200 ]; do sleep 0.1; n=$((n + 1)); done
fi
{ printf '%s\n' "$#"; for a in "$@"; do printf '%s\0' "$a"; done; } > "$here/call.part"
mv "$here/call.part" "$here/call"
)";

class DefaultHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write_bytes(bin.file("xdg-open"), kStandIn);
    fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  }

  // The arguments the stand-in recorded, waiting up to 20 s for it to run.
  std::vector<std::string> recorded_call() {
    const fs::path call = bin.path() / "call";
    for (int i = 0; i < 400 && !fs::exists(call); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!fs::exists(call)) return {"(never started)"};
    const std::string text = read_bytes(call.string());
    fs::remove(call);
    const auto newline = text.find('\n');
    std::vector<std::string> arguments;
    for (std::size_t at = newline + 1; at < text.size();) {
      const auto end = text.find('\0', at);
      arguments.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    EXPECT_EQ(text.substr(0, newline), std::to_string(arguments.size()));
    return arguments;
  }

  TempDir bin;
  ScopedEnv path{"PATH", bin.path().string() + ":/usr/bin:/bin"};
};

TEST_F(DefaultHandlerTest, HandlerGetsExactlyTheTargetAsItsOnlyArgument) {
  TempDir scratch;
  const std::string injected = scratch.file("injected");
  const std::string targets[] = {
      "https://example.org/使用说明?a=1&b=2#part",
      "/tmp/with space/and \"double\" and 'single' quotes",
      file_address("/opt/My Tools/share/quillmere/usage.html"),
      "/tmp/$(touch " + injected + ")`touch " + injected + "`; touch " + injected,
      "/tmp/tab\there\nand a new line",
  };
  for (const auto& target : targets) {
    EXPECT_NO_THROW(open_with_default_handler(target)) << target;
    EXPECT_EQ(recorded_call(), std::vector<std::string>{target});
  }
  EXPECT_FALSE(fs::exists(injected)) << "a shell read the target";
}

TEST_F(DefaultHandlerTest, LeadingHyphenIsNotTakenForAnOption) {
  EXPECT_NO_THROW(open_with_default_handler("-folder"));
  EXPECT_EQ(recorded_call(), std::vector<std::string>{"./-folder"});
}

TEST_F(DefaultHandlerTest, ReturnsWithoutWaitingAndLeavesNoChildBehind) {
  write_bytes(bin.file("hold"), "");
  EXPECT_NO_THROW(open_with_default_handler("https://example.org/"));
  // The stand-in is still waiting for "go", so it cannot have been waited for.
  EXPECT_FALSE(fs::exists(bin.path() / "call"));
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child of this process is left";
  EXPECT_EQ(errno, ECHILD);

  write_bytes(bin.file("go"), "");
  EXPECT_EQ(recorded_call(), std::vector<std::string>{"https://example.org/"});
}

// Watched, a handler that gives up at once (xdg-open without a browser exits 3) is told
// apart from one that worked and from one still running when the watch ends, which is
// left to run on and leaves no child behind.
TEST_F(DefaultHandlerTest, AWatchedHandlerThatGivesUpIsToldApart) {
  const auto stand_in = [&](const std::string& script) {
    write_bytes(bin.file("xdg-open"), "#!/bin/sh\n" + script);
    fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  };
  stand_in("exit 3\n");  // as xdg-open's "no method available for opening"
  EXPECT_FALSE(open_and_watch("/usage.html", std::chrono::seconds(10)));
  stand_in("exit 0\n");
  EXPECT_TRUE(open_and_watch("/usage.html", std::chrono::seconds(10)));
  // Its output closed, so that it holds up no one reading this test's output.
  stand_in("exec >/dev/null 2>&1; sleep 2; touch \"$(dirname \"$0\")/late\"\n");
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(open_and_watch("/usage.html", std::chrono::milliseconds(200)));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child of this process is left";
  EXPECT_FALSE(fs::exists(bin.path() / "late"));
}

// The failure is in the words the usage-page box shows: the handler and why, in Chinese.
TEST(DefaultHandler, MissingHandlerIsReported) {
  TempDir empty;
  ScopedEnv path("PATH", empty.path().string());
  try {
    open_with_default_handler("https://example.org/");
    ADD_FAILURE() << "a missing xdg-open went unnoticed";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "无法启动 xdg-open: 文件或文件夹不存在");
  }
}

TEST(DefaultHandler, NothingToOpenIsReported) {
  EXPECT_THROW(open_with_default_handler(""), std::runtime_error);
}

}  // namespace
}  // namespace quillmere::desktop
