// Where the copies of a run go, and what keeps a file from writing its copy: a copy that
// would replace one of the run's own paths, or a copy name an earlier file already took.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"

namespace quillmere {

// Made once when the run starts; asked about each file in path order. Which paths exist,
// and which files they are, is told when the plan is made, so that a dry run (which makes
// no copy) refuses the same files as a run.
class CopyPlan {
 public:
  CopyPlan(const std::vector<std::string>& paths, const ConversionOptions& options);

  // copies()[i] is the copy of paths[i], spelled as the run writes it.
  const std::vector<std::string>& copies() const { return copies_; }

  // Whether some copy name is the copy name of another path too (a path listed twice
  // included): then whether a file may write its copy depends on how the files before it
  // ended, and the files are converted one after the other.
  bool copy_names_shared() const { return copy_names_shared_; }

  // Whether refusal() can have anything to say about path i; a file it cannot skips the
  // look at its path.
  bool may_refuse(std::size_t i) const { return checked_[i]; }

  // Why path i, which exists, may not be converted, given the files taken so far: its copy
  // would replace a path of the run that existed when the run started (by name, or as the
  // same file by another name; CopyIsSource), or a file before it whose
  // copy was written (in a dry run: would be) took the same copy name and is another
  // source (CopyNameClash).
  std::optional<Failure> refusal(std::size_t i) const;

  // Path i has ended as `outcome`: a file whose copy was written (or would be) takes its
  // copy name; any other outcome leaves the name to the files after it.
  void file_ended(std::size_t i, const FileOutcome& outcome);

 private:
  const std::vector<std::string>& paths_;
  std::vector<std::string> copies_;
  std::vector<std::string> copy_keys_;            // where the name is shared, else empty
  std::vector<std::optional<Failure>> replaces_;  // copy_is_source, known from the start
  std::vector<bool> checked_;
  std::map<std::string, std::size_t> taken_;  // copy key -> the file that took it
  bool copy_names_shared_ = false;
};

}  // namespace quillmere
