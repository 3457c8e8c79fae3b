// quillmere-batch: the conversion run over the paths of the command line.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace quillmere::cli {

// What one run may take. Pattern rules are compiled for each converter that works at
// once: when those of one converter alone would pass `pattern_memory`, the run is refused
// before any file is read (status 2); otherwise no more converters work at once than fit.
struct BatchLimits {
  std::size_t pattern_memory = std::size_t{3} << 30;
};

// Returns the exit status: 0 all converted, 1 some file failed, 2 usage or rule file. A
// dry run (--dry-run) writes nothing and has the status the run would have.
int run_batch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const BatchLimits& limits = {});

}  // namespace quillmere::cli
