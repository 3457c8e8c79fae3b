// What the window tells the user after a conversion run.
#include "app/conversion_report.h"

#include "messages/run_lines.h"

namespace quillmere {

// With done 3 and total 10 the text reads "转换中... 3/10"; nothing keeps done at or below total.
std::string progress_status(std::size_t done, std::size_t total) {
  return "转换中... " + std::to_string(done) + "/" + std::to_string(total);
}

std::string stopped_status(std::size_t done, std::size_t total) {
  return "已停止，完成 " + std::to_string(done) + "/" + std::to_string(total);
}

std::string finished_status(const RunSummary& summary) {
  const std::size_t failed = summary.failed();
  if (failed == 0) return "转换完成";
  return "转换完成，失败 " + std::to_string(failed) + " 个";
}

// Gives nothing when no file failed. Otherwise it names the failed files in the summary's order,
// each as path and failure_reason, up to kListedFailures of them.
std::optional<std::string> failed_files_report(const RunSummary& summary) {
  const std::size_t failed = summary.failed();
  if (failed == 0) return std::nullopt;
  std::string text = "以下 " + std::to_string(failed) + " 个文件转换失败:";
  std::size_t listed = 0;
  for (const FileOutcome& file : summary.files) {
    if (file.converted()) continue;
    // Tested before appending, so exactly kListedFailures rows are listed at most.
    if (listed == kListedFailures) break;
    text += "\n" + file.path + ": " + failure_reason(file);
    ++listed;
  }
  // If 12 failed and 10 were listed, the closing line counts the other 2; it is left out when
  // every failure was listed.
  if (failed > listed) text += "\n……另有 " + std::to_string(failed - listed) + " 个文件失败";
  return text;
}

}  // namespace quillmere
