// The preview's dry run: each file's changed lines worked out right where the run hands
// over the texts.
#include "app/preview/preview_run.h"

#include <utility>

#include "app/preview/line_shortening.h"
#include "app/preview/preview_texts.h"
#include "engine/decoding.h"

namespace quillmere {
namespace {

// Keeps at most kPreviewChangedLines changed lines, then shortens the very long ones, so one
// file's detail stays bounded.
LineChanges preview_changes(std::string_view before, std::string_view after) {
  LineChanges changes = changed_lines(before, after, kPreviewChangedLines);
  shorten_long_lines(changes);
  return changes;
}

std::string preview_opening(std::string_view text) {
  return opening_lines(text, kPreviewOpeningLines, kPreviewOpeningLineBytes);
}

}  // namespace

// Copies the outcome's shown fields into the row; the changes and opening are moved in because the
// caller has no further use for them.
PreviewRow preview_row(const FileOutcome& outcome, LineChanges changes, std::string opening) {
  PreviewRow row;
  row.path = outcome.path;
  row.result = outcome.result;
  row.encoding = preview_encoding_text(outcome);
  row.doubted = outcome.doubt.has_value();
  row.replacements = outcome.replacements();
  row.outcome = preview_outcome_text(outcome);
  row.replacements_by_rule = outcome.replacements_by_rule;
  row.changes = std::move(changes);
  row.opening = std::move(opening);
  return row;
}

// Works on a copy of the options so the job is left as the window holds it; write_copies false
// makes the run dry, and the stop points at the caller's flag, which must outlive this call.
void run_preview(const PreviewJob& job, const std::atomic<bool>& stop, RunEventSink sink) {
  ConversionOptions options = job.options;
  options.write_copies = false;
  options.stop = &stop;
  // One worker converts the files in list order, the order the header promises to the sink.
  options.workers = 1;
  // The observer calls preview_changes and preview_opening for each finished file and hands their
  // results on with its FileFinished.
  RunEventObserver observer(std::move(sink), preview_changes, preview_opening);
  observer.convert(job.paths, job.rules, options);
}

}  // namespace quillmere
