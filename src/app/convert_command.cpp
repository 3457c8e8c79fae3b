// The Convert command apart from the window.
#include "app/convert_command.h"

#include <exception>
#include <optional>

#include "app/conversion_report.h"
#include "messages/run_lines.h"

namespace quillmere {

namespace {

// Console lines as the files finish, and the progress in the status label.
class CommandObserver : public ConsoleLines {
 public:
  explicit CommandObserver(const ConvertSurroundings& with) : ConsoleLines(with.console), with_(with) {}
  void progress(std::size_t done, std::size_t total) override {
    with_.set_status(progress_status(done, total));
  }

 private:
  const ConvertSurroundings& with_;
};

}  // namespace

std::optional<RunSummary> run_convert_command(const ConvertSurroundings& with) {
  try {
    with.save_current_rules();
    const std::vector<std::string> paths = with.file_rows();
    if (paths.empty()) {
      with.set_status("没有选择任何文件");
      return std::nullopt;
    }
    with.set_status("转换中...");
    const RuleSet rules = with.current_rules();
    CommandObserver observer(with);
    const RunSummary summary = convert_files(paths, rules, with.options(), observer);
    with.set_status("转换完成");
    with.set_status(finished_status(summary));
    if (const std::optional<std::string> report = failed_files_report(summary)) {
      with.error_box("错误", *report);
    }
    return summary;
  } catch (const std::exception& e) {
    const std::string text = run_failure_text(e);
    with.error_box("错误", text);
    with.set_status("转换失败");
    with.console(text);
    return std::nullopt;
  }
}

}  // namespace quillmere
