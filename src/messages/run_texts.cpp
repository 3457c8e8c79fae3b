// What the window says about a conversion run.
#include "messages/run_texts.h"

#include <vector>

#include "messages/failure_text.h"
#include "messages/run_lines.h"

namespace quillmere {

std::string progress_status(std::size_t done, std::size_t total) {
  return "转换中... " + std::to_string(done) + "/" + std::to_string(total);
}

std::string file_progress_status(std::size_t file, std::size_t total, int percent) {
  return progress_status(file, total) + " (" + std::to_string(percent) + "%)";
}

std::string stopped_status(std::size_t done, std::size_t total) {
  return "已停止，完成 " + std::to_string(done) + "/" + std::to_string(total);
}

std::string finished_status(const RunSummary& summary) {
  const std::size_t failed = summary.failed();
  if (failed == 0) return std::string(kRunDoneStatus);
  return "转换完成，失败 " + std::to_string(failed) + " 个";
}

std::optional<std::string> unusable_rules_report(const std::vector<Failure>& unusable) {
  if (unusable.empty()) return std::nullopt;
  std::string text =
      std::to_string(unusable.size()) + " 条规则无法使用，每个文件都会因此转换失败：";
  for (const Failure& failure : unusable) {
    text += '\n';
    text += kRuleFileIndent;
    text += describe(failure);
  }
  return text;
}

std::string too_many_patterns_box_text(std::size_t rules, std::size_t needed) {
  return "正则规则太多: " + too_many_patterns_text(rules, needed, kPatternMemoryLimit);
}

}  // namespace quillmere
