// The plain rule chain alone, timed in memory: a file fed in 64 KiB pieces through the
// rules given as find/replace pairs, the fastest of 20 runs, without reading, checking or
// writing the file. Built on request by bench/CMakeLists.txt:
//   cmake --build --preset release --target plain_stage_bench
//   build/release/bench/plain_stage_bench FILE FIND REPLACE [FIND REPLACE ...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/plain_replace.h"

namespace {

// Counts what comes out, so that the work is not left out.
struct CountingSink : quillmere::TextSink {
  std::size_t bytes = 0;
  void write(std::string_view piece) override { bytes += piece.size(); }
  void finish() override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: %s FILE FIND REPLACE [FIND REPLACE ...]\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text(static_cast<std::size_t>(file.tellg()), '\0');
  file.seekg(0);
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  quillmere::RuleSet rules;
  for (int i = 2; i + 1 < argc; i += 2) rules.push_back({argv[i], argv[i + 1]});
  constexpr std::size_t kPiece = 64 * 1024;
  double fastest = 0;
  std::size_t bytes = 0, replaced = 0;
  for (int run = 0; run < 20; ++run) {
    const auto start = std::chrono::steady_clock::now();
    CountingSink sink;
    quillmere::PlainRuleChain chain(rules, sink);
    for (std::size_t at = 0; at < text.size(); at += kPiece)
      chain.write(std::string_view(text).substr(at, kPiece));
    chain.finish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    fastest = run == 0 ? ms : std::min(fastest, ms);
    bytes = sink.bytes;
    replaced = 0;
    for (std::size_t count : chain.replacements()) replaced += count;
  }
  std::printf("%.1f ms, %zu bytes in, %zu out, %zu replacements\n", fastest, text.size(), bytes,
              replaced);
  return 0;
}
