// The Convert command apart from the window.
#include "app/run/convert_command.h"

#include <exception>
#include <optional>

#include "app/run/conversion_report.h"
#include "messages/run_lines.h"

namespace quillmere {

void ConvertProgress::file_started(std::size_t, const std::string&) { percent_ = -1; }

void ConvertProgress::progress(std::size_t done, std::size_t total) {
  with_.set_status(progress_status(done, total));
}

void ConvertProgress::file_progress(std::size_t index, double fraction) {
  const int percent = static_cast<int>(fraction * 100);
  if (percent == percent_ || percent <= 0) return;
  percent_ = percent;
  with_.set_status(progress_status(index + 1, total_) + " (" + std::to_string(percent) + "%)");
}

std::optional<PreparedRun> prepare_convert_command(const ConvertSurroundings& with) {
  try {
    with.save_current_rules();
    PreparedRun run;
    run.paths = with.file_rows();
    if (run.paths.empty()) {
      with.set_status("没有选择任何文件");
      return std::nullopt;
    }
    with.set_status("转换中...");
    run.rules = with.current_rules();
    run.options = with.options();
    return run;
  } catch (const std::exception& e) {
    report_convert_failure(with, run_failure_text(e));
    return std::nullopt;
  }
}

void finish_convert_command(const ConvertSurroundings& with, const RunSummary& summary,
                            std::size_t total) {
  if (summary.stopped) {
    with.set_status(stopped_status(summary.files.size(), total));
  } else {
    with.set_status("转换完成");
    with.set_status(finished_status(summary));
  }
  if (const std::optional<std::string> report = failed_files_report(summary)) {
    with.error_box("错误", *report);
  }
}

void report_convert_failure(const ConvertSurroundings& with, const std::string& text) {
  with.error_box("错误", text);
  with.set_status("转换失败");
  with.console(text);
}

std::optional<RunSummary> run_convert_command(const ConvertSurroundings& with) {
  const std::optional<PreparedRun> run = prepare_convert_command(with);
  if (!run) return std::nullopt;
  try {
    ConvertProgress observer(with);
    observer.set_total(run->paths.size());
    RunSummary summary = convert_files(run->paths, run->rules, run->options, observer);
    finish_convert_command(with, summary, run->paths.size());
    return summary;
  } catch (const std::exception& e) {
    report_convert_failure(with, run_failure_text(e));
    return std::nullopt;
  }
}

}  // namespace quillmere
