// Several files at once for quillmere-batch, with the results of a run that does one
// file after the other.
#pragma once

#include <string>
#include <vector>

#include "engine/conversion_run.h"

namespace quillmere::cli {

// Whether the order in which the paths are converted cannot matter: no path is listed
// twice and no path is another's output copy, by name or (for existing files) by
// identity. Where that cannot be told reliably (Windows' case-insensitive names), false.
bool paths_are_independent(const std::vector<std::string>& paths);

// Converts the paths with `workers` converters at once. Console lines come out in path
// order, each file's together, exactly as a one-by-one run prints them. Only for paths
// that are independent.
RunSummary convert_in_parallel(const std::vector<std::string>& paths, const RuleSet& rules,
                               bool pattern_mode, const ConsoleLine& console, unsigned workers);

}  // namespace quillmere::cli
