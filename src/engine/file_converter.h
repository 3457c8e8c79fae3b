// One file through the run: decode, apply every rule, write the output copy.
#pragma once

#include <memory>
#include <string>

#include "engine/conversion_run.h"

namespace quillmere {

// Pattern rules are compiled when the converter is made; a rule that does not compile
// keeps its failure, which then fails every file that reaches it. One converter serves
// one thread; several converters may work on different files at once.
class FileConverter {
 public:
  FileConverter(const RuleSet& rules, const ConversionOptions& options);
  ~FileConverter();
  FileConverter(const FileConverter&) = delete;
  FileConverter& operator=(const FileConverter&) = delete;

  // Converts the file at `path` into the copy at `copy_path`. A failure becomes the outcome.
  FileOutcome convert(const std::string& path, const std::string& copy_path) noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillmere
