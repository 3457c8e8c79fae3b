// The run's events as the observer makes them.
#include "app/run/run_events.h"

#include <utility>

namespace quillmere {

RunEventObserver::RunEventObserver(RunEventSink sink, ChangedLinesOf changed_lines_of,
                                   OpeningOf opening_of)
    : sink_(std::move(sink)),
      changed_lines_of_(std::move(changed_lines_of)),
      opening_of_(std::move(opening_of)) {}

void RunEventObserver::file_started(std::size_t index, const std::string&) {
  // The per-file state is reset so that percentages, changed lines and openings from the previous
  // file do not carry over.
  percent_ = 0;
  changes_ = {};
  opening_.clear();
  sink_(FileStarted{index});
}

// The run tells thousandths; the window shows whole percents, each once.
void RunEventObserver::file_progress(std::size_t index, double fraction) {
  // Truncation: a fraction of 0.372 gives 37, while 0.005 gives 0 and is not sent. A repeat of the
  // last percent is not sent either.
  const int percent = static_cast<int>(fraction * 100);
  if (percent <= 0 || percent == percent_) return;
  percent_ = percent;
  sink_(FileProgress{index, percent});
}

void RunEventObserver::run_progress(std::uint64_t done, std::uint64_t total) {
  // An empty run counts as 100 percent. Otherwise 45 bytes done of 120 gives 37.
  const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
  if (percent == run_percent_) return;
  run_percent_ = percent;
  sink_(RunProgress{percent});
}

// The texts live during this call only: the changed lines are all that is kept.
void RunEventObserver::file_texts(std::size_t, std::string_view before, std::string_view after) {
  changes_ = changed_lines_of_(before, after);
  // The opening is taken only for a file with no changed lines and none beyond them, and only when
  // opening_of_ was given.
  if (opening_of_ && changes_.changes.empty() && !changes_.more) opening_ = opening_of_(before);
}

void RunEventObserver::file_finished(std::size_t index, const FileOutcome& outcome) {
  // std::exchange hands the changes and opening on and leaves both empty for the next file.
  sink_(FileFinished{index, outcome, std::exchange(changes_, {}), std::exchange(opening_, {})});
}

void RunEventObserver::convert(const std::vector<std::string>& paths, const RuleSet& rules,
                               const ConversionOptions& options) {
  RunSummary summary;
  // A thrown std::exception becomes RunFailed and RunFinished is skipped, so each convert() call
  // sends exactly one of the two end events.
  try {
    summary = convert_files(paths, rules, options, *this);
  } catch (const std::exception&) {
    sink_(RunFailed{std::current_exception()});
    return;
  }
  sink_(RunFinished{std::move(summary)});
}

}  // namespace quillmere
