// What the window says about a conversion run.
#include "messages/run_texts.h"

#include <vector>

#include "messages/failure_text.h"
#include "messages/run_lines.h"

namespace quillmere {

// The caller supplies `percent` (of bytes), so it is not derived from done/total. For example,
// 37/120 may show 45%.
std::string progress_status(std::size_t done, std::size_t total, int percent) {
  return "转换中... " + std::to_string(done) + "/" + std::to_string(total) + " (" +
         std::to_string(percent) + "%)";
}

std::string stopped_status(std::size_t done, std::size_t total) {
  return "已停止，完成 " + std::to_string(done) + "/" + std::to_string(total);
}

namespace {

// Counts files that carry a doubt, whatever their result.
std::size_t doubted_files(const RunSummary& summary) {
  return static_cast<std::size_t>(
      std::count_if(summary.files.begin(), summary.files.end(),
                    [](const FileOutcome& f) { return f.doubt.has_value(); }));
}

}  // namespace

// Failures come before doubts. For example, 2 failed and 1 doubted gives "转换完成，失败 2 个，编码存疑 1 个".
std::string finished_status(const RunSummary& summary) {
  const std::size_t failed = summary.failed();
  std::string status(kRunDoneStatus);
  if (failed != 0) status += "，失败 " + std::to_string(failed) + " 个";
  if (const std::size_t doubted = doubted_files(summary); doubted != 0)
    status += "，编码存疑 " + std::to_string(doubted) + " 个";
  return status;
}

std::string doubted_file_text(const FileOutcome& outcome) {
  // Without both a doubt and an encoding, only the path is given.
  if (!outcome.doubt || !outcome.encoding) return outcome.path;
  return outcome.path + "（已按 " + read_encoding_label(*outcome.encoding) + " 读取，" +
         likely_text(*outcome.doubt) + "）";
}

std::optional<ReportSection> doubted_files_section(const RunSummary& summary) {
  const std::size_t doubted = doubted_files(summary);
  if (doubted == 0) return std::nullopt;
  // The heading's count and the lines both come from the same test on `doubt`, so they agree. A
  // doubted file without an encoding still gets a line, as its bare path.
  ReportSection section{"以下 " + std::to_string(doubted) +
                            " 个文件的编码存疑，已按读取的编码转换，请检查它们的输出文件:",
                        {}};
  for (const FileOutcome& file : summary.files) {
    if (file.doubt) section.lines.push_back(doubted_file_text(file));
  }
  return section;
}

std::optional<std::string> unusable_rules_report(const std::vector<Failure>& unusable) {
  // An empty list gives nothing, so the box is shown only when some rule is unusable.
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
  // The limit passed in is always kPatternMemoryLimit, so the text states the same limit that
  // refused the run.
  return "正则规则太多: " + too_many_patterns_text(rules, needed, kPatternMemoryLimit);
}

}  // namespace quillmere
