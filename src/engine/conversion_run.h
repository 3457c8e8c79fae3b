// The conversion run: every path, every rule in order, one output copy per file.
//
// The run reports as data: each file's outcome, and an observer that hears of every file
// as it starts and finishes. It never words a message; the window and the batch tool do.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/decoding.h"
#include "engine/encoding_doubt.h"
#include "engine/encoding_choices.h"
#include "engine/failure.h"
#include "engine/rule.h"
#include "engine/search_mode.h"

namespace quillmere {

// Everything that changes how a file is converted.
struct ConversionOptions {
  SearchMode mode = SearchMode::plain;  // for the rules without a mode of their own
  // Where the copies go: nothing for beside their sources, else this folder (it must
  // exist). Two sources whose copies would meet there: the first whose copy is written
  // takes the name, and every later one fails (CopyNameClash) before it is
  // read; a file that fails, or is missing, leaves the name to the next.
  std::optional<std::string> output_folder;
  // With an output folder: where below it each path's copy goes, by the path as listed
  // (the folders between them joined by the platform's separator; missing ones are made
  // when the copy is written). A path not named here, or named with "", has its copy in
  // the folder itself. A folder's walk gives these places (fs/folder_walk.h).
  std::map<std::string, std::string> copy_places;
  // With an output folder: the copies keep their sources' names, without "OK". The rules
  // of the copies' places hold as ever: never over a path of the run, a shared name to the
  // first file whose copy is written.
  bool keep_names = false;
  // At most this many files are converted at once. More than one only takes effect when
  // the order of the files cannot matter (see paths_are_independent).
  unsigned workers = 1;
  // The workers for a run of many files: as many as the processor has cores, up to six
  // (past that, on eight cores, the kernel's work on the one folder sets the pace).
  static unsigned workers_for_many_files();
  // False for a dry run: everything a run does (reading, every rule, the checks of the
  // copies' places) except writing; the outcomes say what a run would have done.
  bool write_copies = true;
  // How files are read: the read order, or one encoding (a file it does not fit is
  // undecodable).
  ReadChoice read_choice = ReadChoice::automatic;
  // How the copies are written (a character the encoding cannot hold fails the file,
  // UnencodableCharacter, and nothing is written).
  OutputEncoding output_encoding = OutputEncoding::utf8;
  LineBreakChoice line_breaks = LineBreakChoice::crlf;
  // Once this holds true no further file starts (a dry run also gives up the file in
  // progress). The summary then holds the files that finished, and says it stopped.
  const std::atomic<bool>* stop = nullptr;
};

enum class FileResult {
  changed,      // output copy written (in a dry run: would be), some rule changed the text
  unchanged,    // output copy written (in a dry run: would be), no rule changed the text
  missing,      // nothing exists at the path
  undecodable,  // none of the read encodings fits (or the chosen one does not)
  failed,       // any other failure; see failure
};

struct FileOutcome {
  FileOutcome() = default;
  FileOutcome(std::string file, FileResult file_result, std::optional<Failure> file_failure = {})
      : path(std::move(file)), result(file_result), failure(std::move(file_failure)) {}

  std::string path;
  FileResult result = FileResult::failed;
  std::optional<Failure> failure;  // for failed
  // For a converted file: how it was read, and how many replacements each rule of the rule
  // set made, in its order (0 for a rule that is skipped). A replacement is one occurrence
  // of a plain or extended find text, or one match of a pattern (empty ones included), on
  // the text as it stands when that rule runs.
  std::optional<ReadEncoding> encoding;
  std::vector<std::size_t> replacements_by_rule;
  // For a converted file read as GBK, GB2312 or GB18030: what it more likely is, when that is to be
  // trusted (encoding_doubt.h). The file was converted as read all the same.
  std::optional<EncodingDoubt> doubt;
  // For an undecodable file read in a chosen encoding (not the read order): that encoding.
  std::optional<ReadEncoding> chosen_encoding;

  bool converted() const { return result == FileResult::changed || result == FileResult::unchanged; }
  std::size_t replacements() const;
};

struct RunSummary {
  std::vector<FileOutcome> files;  // in path order
  bool stopped = false;  // ended by ConversionOptions::stop before every file was done

  std::size_t count(FileResult r) const;
  std::size_t converted() const {
    return count(FileResult::changed) + count(FileResult::unchanged);
  }
  std::size_t failed() const { return files.size() - converted(); }
  std::size_t replacements() const;
};

// Hears of the run's files in path order, on the thread that called convert_files.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void file_started(std::size_t /*index*/, const std::string& /*path*/) {}
  virtual void file_finished(std::size_t /*index*/, const FileOutcome& /*outcome*/) {}
  // After each file: how many are done out of how many.
  virtual void progress(std::size_t /*done*/, std::size_t /*total*/) {}
  // Now and then within the file in progress: how far it has got, from 0 to 1. Only in a
  // run that converts one file at a time.
  virtual void file_progress(std::size_t /*index*/, double /*fraction*/) {}
  // Now and then, also while several files convert at once, and before each file's
  // file_finished: how many bytes of the run's files (as large as they were when the run
  // started) are worked through, of how many in all; told when it has moved by a
  // thousandth of the whole.
  virtual void run_progress(std::uint64_t /*done*/, std::uint64_t /*total*/) {}
  // An observer that wants file_texts makes the run convert one file at a time.
  virtual bool wants_texts() const { return false; }
  // For a converted file, right before file_finished: its text as read and as the rules
  // left it (UTF-8, LF line breaks; the copy has CR LF). Valid during the call only.
  virtual void file_texts(std::size_t /*index*/, std::string_view /*before*/,
                          std::string_view /*after*/) {}
};

// Converts every path, top to bottom; the same path listed twice is converted twice. A
// file whose copy would replace one of the paths (one that exists when the run starts, by
// name or as the same file by another name) fails before it is read
// (CopyIsSource), so no source is ever overwritten. A
// failure in one file never stops the run: it becomes that file's outcome. Pattern rules
// are compiled once per converter (one per worker); a rule that does not compile fails
// every file that reaches it, as does an extended rule with an invalid escape. Throws only when the run as a whole cannot go on (out of
// memory, no thread can be started).
RunSummary convert_files(const std::vector<std::string>& paths, const RuleSet& rules,
                         const ConversionOptions& options, RunObserver& observer);

// The memory the compiled pattern rules of all converters of a run may take together.
inline constexpr std::size_t kPatternMemoryLimit = std::size_t{3} << 30;

// Every converter compiles the pattern rules for itself: how many converters of a run with
// these rules and options fit in `limit` (at most options.workers; all of them when no rule
// is compiled: a pattern rule, or a literal one matched case-insensitively or as whole words), and
// 0 when even one would not fit, so that the run is refused before any file is read. `needed`
// receives the estimate for one converter.
unsigned converters_within_pattern_memory(const RuleSet& rules, const ConversionOptions& options,
                                          std::size_t limit, std::size_t* needed = nullptr);

// Whether the order in which the paths are converted cannot matter: no path is listed
// twice and no path or copy (copies[i] is the copy of paths[i]) is another's, by name or
// (for existing files) by identity. Where that cannot be told reliably (Windows'
// case-insensitive names), false.
bool paths_are_independent(const std::vector<std::string>& paths,
                           const std::vector<std::string>& copies);

}  // namespace quillmere
