// What the fuzz targets share: the check of a property, and the bound on input sizes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace quillmere::fuzz {

// Longer inputs are ignored: they find nothing the short ones do not, only slower.
inline constexpr std::size_t kMaxInput = 64 * 1024;

// A broken property aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] inline void property_broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

}  // namespace quillmere::fuzz

#define FUZZ_REQUIRE(condition)                                                 \
  do {                                                                          \
    if (!(condition)) ::quillmere::fuzz::property_broken(#condition, __FILE__, __LINE__); \
  } while (0)
