// The Convert command apart from the window: save the rules, read the file rows, run the
// conversion, and report through status texts, console lines and error boxes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "messages/run_lines.h"

namespace quillmere {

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
};

// The command in three steps, so that the run itself can go on another thread.
struct PreparedRun {
  std::vector<std::string> paths;
  RuleSet rules;
  ConversionOptions options;
};

// First step: saves the rules, reads the rows, "转换中...", reads the rules and the options.
// Nothing when there is nothing to run ("没有选择任何文件") or reading failed (reported as
// report_convert_failure does).
std::optional<PreparedRun> prepare_convert_command(const ConvertSurroundings& with);

// The statuses while the run goes on: "转换中... i/N" after each file, "转换中... i/N (45%)"
// within a big one (i counting the file in progress). Each file's console line as it
// finishes. Calls `with` on the thread the run reports on.
class ConvertProgress : public ConsoleLines {
 public:
  explicit ConvertProgress(const ConvertSurroundings& with) : ConsoleLines(with.console), with_(with) {}
  void file_started(std::size_t index, const std::string& path) override;
  void progress(std::size_t done, std::size_t total) override;
  void file_progress(std::size_t index, double fraction) override;
  void set_total(std::size_t total) { total_ = total; }

 private:
  const ConvertSurroundings& with_;
  std::size_t total_ = 0;
  int percent_ = -1;  // shown for the file in progress
};

// Last step, after the run went through its files or was stopped: "转换完成" and the
// closing status, or "已停止，完成 i/N"; then the error box listing the files that failed.
void finish_convert_command(const ConvertSurroundings& with, const RunSummary& summary,
                            std::size_t total);

// A run that could not go on: error box "错误" with `text` ("转换过程出错: ..."), status
// "转换失败", and the same text as a console line.
void report_convert_failure(const ConvertSurroundings& with, const std::string& text);

// All three steps on the calling thread. The rules are saved first, whatever happens after. No rows: status "没有选择任何文件"
// and the rules are not read. Otherwise "转换中...", a "转换中... i/N" after each file, each
// file's console line, then "转换完成" and the closing status, and an error box listing
// the files that failed. A failure outside the files ends the run: error box "错误" /
// "转换过程出错: ...", status "转换失败", and the same text as a console line. Returns what
// the run did, or nothing when it did not start or could not go on.
std::optional<RunSummary> run_convert_command(const ConvertSurroundings& with);

}  // namespace quillmere
