// The Convert command apart from the window.
#include "app/run/convert_command.h"

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/rule_check.h"
#include "messages/run_lines.h"
#include "messages/run_texts.h"

namespace quillmere {

// Only four event kinds are acted on: progress and finished files move the status, and RunFinished
// and RunFailed are kept for finish(). Any other alternative matches no branch and is ignored.
void ConvertProgress::heard(RunEvent& event) {
  std::visit(
      [this](auto& told) {
        using Told = std::decay_t<decltype(told)>;
        if constexpr (std::is_same_v<Told, RunProgress>) {
          percent_ = told.percent;
          show_progress();
        } else if constexpr (std::is_same_v<Told, FileFinished>) {
          if (const std::optional<std::string> line = console_line(told.outcome)) {
            with_.console(*line);
          }
          if (const std::optional<std::string> line = doubt_line(told.outcome))
            with_.console(*line);
          // The count comes from the finished file's index, not from counting events: the file at
          // index 36 shows as 37, as in "37/120".
          done_ = told.index + 1;
          show_progress();
        } else if constexpr (std::is_same_v<Told, RunFinished>) {
          // The event arrives by non-const reference, so the summary is moved out of it rather
          // than copied.
          summary_ = std::move(told.summary);
        } else if constexpr (std::is_same_v<Told, RunFailed>) {
          failure_ = told.failure;
        }
      },
      event);
}

void ConvertProgress::show_progress() const {
  // After stopping(), progress events still update done_ and percent_ but no longer touch the
  // status, so kStoppingStatus stays up.
  if (!stopping_) with_.set_status(progress_status(done_, total_, percent_));
}

void ConvertProgress::stopping() {
  stopping_ = true;
  with_.set_status(std::string(kStoppingStatus));
}

std::optional<RunSummary> ConvertProgress::finish() {
  // A kept summary wins. Otherwise a kept failure is rethrown only to reach its message through
  // run_failure_text. If neither end event was heard, nothing is reported and nothing is returned.
  if (summary_) {
    finish_convert_command(with_, *summary_, total_, output_folder_);
    return std::move(summary_);
  }
  try {
    if (failure_) std::rethrow_exception(failure_);
  } catch (const std::exception& e) {
    report_convert_failure(with_, run_failure_text(e));
  }
  return std::nullopt;
}

namespace {

// What both first steps share once the rules and options are read.
std::optional<PreparedRun> checked_run(const ConvertSurroundings& with, PreparedRun run) {
  // Each converter compiles the pattern rules for itself: no more converters than the
  // memory holds, and no run at all when even one would not fit.
  std::size_t needed = 0;
  // The worker count asked for may come back lower. `needed` receives the figure the
  // too-many-patterns box quotes when even one converter does not fit.
  run.options.workers =
      converters_within_pattern_memory(run.rules, run.options, kPatternMemoryLimit, &needed);
  if (run.options.workers == 0) {
    report_convert_failure(with, too_many_patterns_box_text(run.rules.size(), needed));
    return std::nullopt;
  }
  // Every rule that cannot be used, in one box before any file is read; the files then
  // fail with the first of them, and the report after the run says so.
  if (const std::optional<std::string> unusable =
          unusable_rules_report(unusable_rules(run.rules, run.options.mode)))
    with.error_box(std::string(kRunErrorTitle), *unusable);
  // Unusable rules only produce the box above and do not refuse the run. Their files fail during
  // the run instead.
  return run;
}

}  // namespace

// The rules are saved before the rows are read, so they are saved even when the list is empty. The
// starting status goes up before current_rules runs, since that call may show its own error boxes.
// Any exception from these callbacks ends in report_convert_failure.
std::optional<PreparedRun> prepare_convert_command(const ConvertSurroundings& with) {
  try {
    with.save_current_rules();
    PreparedRun run;
    run.paths = with.file_rows();
    if (run.paths.empty()) {
      with.set_status(std::string(kNoFilesStatus));
      return std::nullopt;
    }
    with.set_status(std::string(kRunStartingStatus));
    run.rules = with.current_rules();
    run.options = with.options();
    return checked_run(with, std::move(run));
  } catch (const std::exception& e) {
    report_convert_failure(with, run_failure_text(e));
    return std::nullopt;
  }
}

// Paths, rules and options come from the caller, so the only refusal before checked_run is an
// empty path list.
std::optional<PreparedRun> prepare_chosen_run(const ConvertSurroundings& with, PreparedRun run) {
  try {
    with.save_current_rules();
    if (run.paths.empty()) {
      with.set_status(std::string(kNoFilesStatus));
      return std::nullopt;
    }
    with.set_status(std::string(kRunStartingStatus));
    return checked_run(with, std::move(run));
  } catch (const std::exception& e) {
    report_convert_failure(with, run_failure_text(e));
    return std::nullopt;
  }
}

void finish_convert_command(const ConvertSurroundings& with, const RunSummary& summary,
                            std::size_t total, const std::optional<std::string>& output_folder) {
  if (summary.stopped) {
    // The done count is the number of files in the summary: 3 files of 120 gives "已停止，完成 3/120".
    with.set_status(stopped_status(summary.files.size(), total));
  } else {
    // Each set_status replaces the last, so kRunDoneStatus shows only briefly and finished_status
    // is the text that stays.
    with.set_status(std::string(kRunDoneStatus));
    with.set_status(finished_status(summary));
  }
  RunReport report = run_report(summary, total, output_folder);
  if (std::optional<ReportSection> doubted = doubted_files_section(summary)) {
    // The doubted-files section is appended after run_report's own sections, so it always comes
    // last in the report.
    report.sections.push_back(std::move(*doubted));
  }
  with.show_report(std::move(report));
}

void report_convert_failure(const ConvertSurroundings& with, const std::string& text) {
  // The modal box comes first, then the failed status, then the same text as a console line.
  with.error_box(std::string(kRunErrorTitle), text);
  with.set_status(std::string(kRunFailedStatus));
  with.console(text);
}

std::optional<RunSummary> run_convert_command(const ConvertSurroundings& with) {
  const std::optional<PreparedRun> run = prepare_convert_command(with);
  if (!run) return std::nullopt;
  ConvertProgress progress(with, run->paths.size(), run->options.output_folder);
  // The sink calls heard directly, so every event is handled on this thread before convert
  // returns. A failure arrives as RunFailed, which finish then reports.
  RunEventObserver observer([&progress](RunEvent event) { progress.heard(event); });
  observer.convert(run->paths, run->rules, run->options);
  return progress.finish();
}

}  // namespace quillmere
