// The conversion run: every listed file, every rule in order, one output copy per file.
//
// The run never touches a window. Everything it needs from its surroundings comes
// through RunCollaborators, which the window and the batch tool each fill in.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rule.h"

namespace quillmere {

struct RunCollaborators {
  // Writes the rule list to the active rule file and reports on its own.
  std::function<void()> save_current_rules;
  // The rows of the file list, top to bottom.
  std::function<std::vector<std::string>()> file_rows;
  // Replaces the status text.
  std::function<void(const std::string&)> set_status;
  // The rule set; may itself show error boxes.
  std::function<RuleSet()> current_rules;
  // True while pattern mode is on.
  std::function<bool()> pattern_flag;
  // One console line (no line break in the text).
  std::function<void(const std::string&)> console;
  // A modal error box with title and text.
  std::function<void(const std::string& title, const std::string& text)> error_box;
  // Optional: called after each file with how many are done out of how many.
  std::function<void(std::size_t done, std::size_t total)> progress;
};

enum class FileResult {
  changed,      // output copy written, some rule changed the text
  unchanged,    // output copy written, no rule changed the text
  missing,      // nothing exists at the path
  undecodable,  // none of the read encodings fits
  failed,       // any other failure; see reason
};

struct FileOutcome {
  std::string path;
  FileResult result;
  std::string reason;  // for missing, undecodable and failed
};

// What a run did, for a caller that has no console to show.
struct RunSummary {
  bool started = false;  // false when the file list was empty
  bool aborted = false;  // a failure outside the per-file guard ended the run
  std::string abort_reason;
  std::vector<FileOutcome> files;

  std::size_t count(FileResult r) const;
  std::size_t converted() const {
    return count(FileResult::changed) + count(FileResult::unchanged);
  }
  std::size_t failed() const { return files.size() - converted(); }
};

using ConsoleLine = std::function<void(const std::string&)>;

// What the run does for one path: decode, apply every rule, write the output copy, with
// the per-file guard around it. Pattern rules are compiled once, on first use. One
// converter serves one thread; several converters may work on different files at once.
class FileConverter {
 public:
  FileConverter(RuleSet rules, bool pattern_mode);
  ~FileConverter();
  FileConverter(const FileConverter&) = delete;
  FileConverter& operator=(const FileConverter&) = delete;

  // Never throws: a failure becomes the outcome, after its console line.
  FileOutcome convert(const std::string& path, const ConsoleLine& console);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The run behind the Convert button.
RunSummary apply_rules(const RunCollaborators& with);

}  // namespace quillmere
