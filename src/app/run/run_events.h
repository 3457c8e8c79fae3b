// What a conversion run tells its window, as one type of event, and the one observer that
// turns the run's calls into these events: used by the Convert command and by the preview.
//
// The observer works on the run's thread and hands each event to a sink; the window's
// sink posts it to the toolkit's thread (posted_run_events.h), a test's keeps it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "diff/line_changes.h"
#include "engine/conversion_run.h"

namespace quillmere {

struct FileStarted {
  std::size_t index = 0;  // in the list of paths
};

// How far the file in progress has got, in whole percents: from 1 up, each value once.
struct FileProgress {
  std::size_t index = 0;
  int percent = 0;
};

// How far the whole run has got, in whole percents of its files' bytes: each value once.
struct RunProgress {
  int percent = 0;
};

struct FileFinished {
  std::size_t index = 0;
  FileOutcome outcome;
  // The lines the rules change, when the observer was asked for them (the preview);
  // else empty.
  LineChanges changes;
  // For a converted file whose text the rules leave as it is, when the observer was asked
  // for it (the preview): the opening of its text as read; else empty.
  std::string opening;
};

// The run went through its files, or was stopped (summary.stopped).
struct RunFinished {
  RunSummary summary;
};

// The run as a whole could not go on (convert_files threw).
struct RunFailed {
  std::exception_ptr failure;
};

using RunEvent =
    std::variant<FileStarted, FileProgress, RunProgress, FileFinished, RunFinished, RunFailed>;
using RunEventSink = std::function<void(RunEvent event)>;

// Works out the changed lines of a converted file from its texts as read and as the rules
// left them (see RunObserver::file_texts); called on the run's thread.
using ChangedLinesOf = std::function<LineChanges(std::string_view before, std::string_view after)>;
// What is shown of a text that the rules leave as it is.
using OpeningOf = std::function<std::string(std::string_view text)>;

class RunEventObserver : public RunObserver {
 public:
  // With `changed_lines_of`, every FileFinished of a converted file carries its changed
  // lines (and the run converts one file at a time); with `opening_of` too, that of a file
  // without changed lines carries the opening of its text.
  explicit RunEventObserver(RunEventSink sink, ChangedLinesOf changed_lines_of = {},
                            OpeningOf opening_of = {});

  void file_started(std::size_t index, const std::string& path) override;
  void file_progress(std::size_t index, double fraction) override;
  void run_progress(std::uint64_t done, std::uint64_t total) override;
  bool wants_texts() const override { return static_cast<bool>(changed_lines_of_); }
  void file_texts(std::size_t index, std::string_view before, std::string_view after) override;
  void file_finished(std::size_t index, const FileOutcome& outcome) override;

  // Runs convert_files with this observer, then tells how the run ended: RunFinished, or
  // RunFailed when it threw.
  void convert(const std::vector<std::string>& paths, const RuleSet& rules,
               const ConversionOptions& options);

 private:
  RunEventSink sink_;
  ChangedLinesOf changed_lines_of_;
  OpeningOf opening_of_;
  int percent_ = 0;      // last told for the file in progress
  int run_percent_ = 0;  // last told for the whole run
  LineChanges changes_;  // of the file in progress
  std::string opening_;  // of the file in progress
};

}  // namespace quillmere
