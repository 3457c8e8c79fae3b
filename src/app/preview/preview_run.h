// The preview's work apart from its window: a dry run of the listed files that turns each
// file into a row of the preview's table, with the lines the rules would change.
//
// It runs on whatever thread calls it (the window calls it on a thread of its own) and
// tells each file as soon as it is done. Nothing is written.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "app/run/run_events.h"
#include "diff/line_changes.h"
#include "engine/conversion_run.h"

namespace quillmere {

// At most this many changed lines of one file are kept for the preview.
inline constexpr std::size_t kPreviewChangedLines = 500;
// Of a file the rules leave as it is, the preview shows this many first lines, each at most
// this many bytes.
inline constexpr std::size_t kPreviewOpeningLines = 20;
inline constexpr std::size_t kPreviewOpeningLineBytes = 400;

// What the preview shows of one file.
struct PreviewRow {
  std::string path;
  FileResult result = FileResult::failed;
  // The read encoding's label, with the doubt about it (preview_encoding_text); empty when
  // the file was not read.
  std::string encoding;
  bool doubted = false;  // the read encoding is in doubt (FileOutcome::doubt)
  std::size_t replacements = 0;
  std::string outcome;                            // in words (preview_outcome_text)
  std::vector<std::size_t> replacements_by_rule;  // one per rule, for a file that was read
  // The lines the rules change, at most kPreviewChangedLines of them, very long lines
  // shortened (see line_shortening.h). Empty for a file whose text stays as it is.
  LineChanges changes;
  // Of a file whose text stays as it is: its first kPreviewOpeningLines lines.
  std::string opening;

  // A run would write its copy.
  bool converted() const {
    return result == FileResult::changed || result == FileResult::unchanged;
  }
};

// The row of a file that the run has finished, with its changed lines, or the opening of
// its text when it has none.
PreviewRow preview_row(const FileOutcome& outcome, LineChanges changes, std::string opening = {});

// Everything a preview converts with, taken from the window when it starts.
struct PreviewJob {
  std::vector<std::string> paths;
  RuleSet rules;
  ConversionOptions options;  // a dry run whatever it says; the stop is run_preview's
};

// A dry run of the job, one file after the other, told to `sink` as the run's events:
// every FileFinished of a file that was read carries its changed lines (at most
// kPreviewChangedLines, very long ones shortened) or, without any, the opening of its text
// (kPreviewOpeningLines), and the run ends with RunFinished (its
// summary says whether it was stopped) or RunFailed. Once `stop` holds true the file in
// progress is given up and no further file starts.
void run_preview(const PreviewJob& job, const std::atomic<bool>& stop, RunEventSink sink);

}  // namespace quillmere
