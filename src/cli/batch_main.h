// quillmere-batch: the conversion run over the paths of the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillmere::cli {

// Returns the exit status: 0 all converted, 1 some file failed, 2 usage or rule file. A
// dry run (--dry-run) writes nothing and has the status the run would have.
int run_batch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quillmere::cli
