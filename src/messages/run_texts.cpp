// What the window says about a conversion run.
#include "messages/run_texts.h"

#include "messages/failure_text.h"

#include <algorithm>
#include <vector>

#include "messages/failure_text.h"
#include "messages/run_lines.h"

namespace quillmere {

std::string progress_status(std::size_t done, std::size_t total, int percent) {
  return "转换中... " + std::to_string(done) + "/" + std::to_string(total) + " (" +
         std::to_string(percent) + "%)";
}

std::string stopped_status(std::size_t done, std::size_t total) {
  return "已停止，完成 " + std::to_string(done) + "/" + std::to_string(total);
}

std::string finished_status(const RunSummary& summary) {
  const std::size_t failed = summary.failed();
  if (failed == 0) return std::string(kRunDoneStatus);
  return "转换完成，失败 " + std::to_string(failed) + " 个";
}

namespace {

// The files one rule failed, under that rule's description.
struct RuleFailures {
  std::string description;
  std::vector<const FileOutcome*> files;
};

}  // namespace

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

std::optional<std::string> failed_files_report(const RunSummary& summary) {
  const std::size_t failed = summary.failed();
  if (failed == 0) return std::nullopt;
  std::vector<RuleFailures> by_rule;
  std::vector<const FileOutcome*> others;
  for (const FileOutcome& file : summary.files) {
    if (file.converted()) continue;
    if (!file.failure || !file.failure->rule) {
      others.push_back(&file);
      continue;
    }
    const std::string description = failure_reason(file);
    auto group = std::find_if(by_rule.begin(), by_rule.end(),
                              [&](const RuleFailures& g) { return g.description == description; });
    if (group == by_rule.end())
      group = by_rule.insert(by_rule.end(), RuleFailures{description, {}});
    group->files.push_back(&file);
  }
  std::string text = "以下 " + std::to_string(failed) + " 个文件转换失败:";
  std::size_t listed = 0;
  for (const RuleFailures& group : by_rule) {
    if (listed == kListedFailures) break;
    text += "\n" + group.description;
    for (const FileOutcome* file : group.files) {
      if (listed == kListedFailures) break;
      text.append("\n").append(kRuleFileIndent).append(file->path);
      ++listed;
    }
  }
  for (const FileOutcome* file : others) {
    if (listed == kListedFailures) break;
    text += "\n" + file->path + ": " + failure_reason(*file);
    ++listed;
  }
  if (failed > listed) text += "\n……另有 " + std::to_string(failed - listed) + " 个文件失败";
  return text;
}

std::string too_many_patterns_box_text(std::size_t rules, std::size_t needed) {
  return "正则规则太多: " + too_many_patterns_text(rules, needed, kPatternMemoryLimit);
}

}  // namespace quillmere
