// The window's Convert run over many files, timed: the real window (under the X display
// of the environment) gets the files by a drop, Convert is pressed, and the time until the
// run has finished and reported is taken. Not a test: bench/run_bench.py runs it beside
// quillmere-batch on the same files.
//
// usage: QUILLMERE_BENCH_LIST=FILE QUILLMERE_BENCH_RULES=RULES.json [QUILLMERE_BENCH_RUNS=N]
//        window_run_bench
// FILE names one input file a line (absolute paths: the window works in a folder of its
// own); RULES.json is the rule file the window starts with.
// Prints "window run: SECONDS" (the median of the runs, after one warm-up run).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/output_copy.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

class WindowRunBench : public WindowTest {};

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST_F(WindowRunBench, ConvertManyFiles) {
  const char* list = std::getenv("QUILLMERE_BENCH_LIST");
  const char* rules = std::getenv("QUILLMERE_BENCH_RULES");
  if (list == nullptr || rules == nullptr) GTEST_SKIP() << "QUILLMERE_BENCH_LIST and _RULES";
  const char* runs_text = std::getenv("QUILLMERE_BENCH_RUNS");
  const int runs = runs_text != nullptr ? std::max(1, std::atoi(runs_text)) : 3;
  const std::vector<std::string> paths = lines_of(list);
  ASSERT_FALSE(paths.empty());
  std::filesystem::copy_file(rules, file("txtmd.json"));
  start_window();
  std::string dropped;
  for (const std::string& path : paths) dropped += "\"" + path + "\" ";
  window_->files().on_drop(dropped);
  settle();
  ASSERT_EQ(file_rows().size(), paths.size());

  std::vector<double> samples;
  for (int run = 0; run <= runs; ++run) {
    // As for the batch tool: no copies from the run before, their pages written out.
    for (const std::string& path : paths) std::filesystem::remove(output_copy_path(path));
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    press(widget(convert_button));
    // The toolkit's own event loop, as in the program, woken at least every millisecond
    // to look whether the run has ended.
    while (window_->conversion_running()) tcl("after 1 {set ::bench_tick 1}; vwait ::bench_tick");
    settle();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(status(), "转换完成") << (message_boxes().empty() ? "" : message_boxes().back());
    if (run > 0) samples.push_back(took.count());
  }
  std::sort(samples.begin(), samples.end());
  std::cout << "window run: " << samples[samples.size() / 2] << std::endl;
}

}  // namespace
}  // namespace quillmere::testing
