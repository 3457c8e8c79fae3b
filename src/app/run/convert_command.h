// The Convert command apart from the window: save the rules, read the file rows, run the
// conversion, and report through status texts, console lines and error boxes.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/run/run_events.h"
#include "engine/conversion_run.h"
#include "messages/run_report.h"

namespace quillmere {

// What the Convert command reads and where it reports; the window's, or a test's.
struct ConvertSurroundings {
  // Writes the rule list to the active rule file and reports on its own.
  std::function<void()> save_current_rules;
  // The rows of the file list, top to bottom.
  std::function<std::vector<std::string>()> file_rows;
  // Replaces the status text (and lets the window repaint).
  std::function<void(const std::string&)> set_status;
  // The rule set; may itself show error boxes.
  std::function<RuleSet()> current_rules;
  // The run's options as the window's controls stand.
  std::function<ConversionOptions()> options;
  // One console line (no line break in the text).
  std::function<void(const std::string&)> console;
  // A modal error box with title and text.
  std::function<void(const std::string& title, const std::string& text)> error_box;
  // The report every run ends with (messages/run_report.h), shown without holding the
  // window up.
  std::function<void(RunReport report)> show_report;
  // After a run that went through its files (not one stopped): the rules it ran and what it
  // did (each rule's replacements per file). May be empty.
  std::function<void(const RuleSet& rules, const RunSummary& summary)> counted;
};

// The command in three steps, so that the run itself can go on another thread.
struct PreparedRun {
  std::vector<std::string> paths;
  RuleSet rules;
  ConversionOptions options;
};

// First step: saves the rules, reads the rows, says the run starts, reads the rules and
// the options, and shows every rule that cannot be used in one error box. Nothing when
// there is nothing to run (kNoFilesStatus) or reading failed (reported as
// report_convert_failure does). The words are in messages/run_texts.h.
std::optional<PreparedRun> prepare_convert_command(const ConvertSurroundings& with);

// The first step for files chosen elsewhere (the preview's "写出选中的文件"), with the
// rules and options they were chosen with: saves the rules, says the run starts, and the
// same refusals and box as prepare_convert_command. Nothing without paths
// (kNoFilesStatus).
std::optional<PreparedRun> prepare_chosen_run(const ConvertSurroundings& with, PreparedRun run);

// What the Convert command shows of a run's events (run_events.h), on the thread that
// hears them: each file's console line and doubt line as it finishes, and progress_status
// (the files done, and the percentage of the bytes of the whole run) whenever either moves.
// After stopping(), kStoppingStatus stays until the run's end. The run's end is kept for
// finish().
class ConvertProgress {
 public:
  // `output_folder`: where the run's copies go (nothing: beside their sources), for the
  // report.
  ConvertProgress(const ConvertSurroundings& with, std::size_t total,
                  std::optional<std::string> output_folder = {})
      : with_(with), total_(total), output_folder_(std::move(output_folder)) {}
  void heard(RunEvent& event);
  // 停止转换 was pressed: the files in progress are still being done.
  void stopping();
  // After the run's end was heard: as finish_convert_command, or as report_convert_failure
  // for a run that could not go on. Returns what the run did, or nothing when it could not
  // go on.
  std::optional<RunSummary> finish();

 private:
  void show_progress() const;

  const ConvertSurroundings& with_;
  std::size_t total_;
  std::optional<std::string> output_folder_;
  std::size_t done_ = 0;
  int percent_ = 0;
  bool stopping_ = false;
  std::optional<RunSummary> summary_;
  std::exception_ptr failure_;
};

// Last step, after the run went through its files or was stopped: kRunDoneStatus and the
// closing status, or the stopped status; then the run's report (run_report), the files
// that failed in it, grouped by reason, and after them the files whose encoding is in
// doubt (doubted_files_section).
void finish_convert_command(const ConvertSurroundings& with, const RunSummary& summary,
                            std::size_t total, const std::optional<std::string>& output_folder);

// A run that could not go on: an error box with `text` (run_failure_text), status
// kRunFailedStatus, and the same text as a console line.
void report_convert_failure(const ConvertSurroundings& with, const std::string& text);

// All three steps on the calling thread. The rules are saved first, whatever happens
// after; without rows the rules are not read. Otherwise the statuses and console lines of
// ConvertProgress, then the closing status and the run's report; a failure outside the files ends the run as report_convert_failure says.
// Returns what the run did, or nothing when it did not start or could not go on.
std::optional<RunSummary> run_convert_command(const ConvertSurroundings& with);

}  // namespace quillmere
