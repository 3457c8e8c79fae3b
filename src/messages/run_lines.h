// What a conversion run says on the console, and why a file was not converted: the same
// words in the window and in the batch tool.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/conversion_run.h"

namespace quillmere {

// The console line for a file's outcome: "文件已成功转换: ", "文件不存在: ",
// "无法读取文件: " or "处理文件时出错: PATH, 错误: ..."; nothing for an unchanged file.
std::optional<std::string> console_line(const FileOutcome& outcome);

// Why a file was not converted, for a report that lists failed files; empty for a file
// that was converted.
std::string failure_reason(const FileOutcome& outcome);

// The line for a rule that cannot be used, said before any file's line:
// "无法使用的规则: 规则 3「?」的正则表达式无效（位置 0）：量词前面没有可以重复的内容".
std::string unusable_rule_line(const Failure& failure);

// "转换过程出错: " + the description: a run that could not go on.
std::string run_failure_text(const std::exception& e);

// A dry run's line for a file's outcome: "预览: PATH, 编码: ENC, 替换: N" for a file that
// would be converted (ENC as read_encoding_label, N its replacements), else console_line's.
std::string dry_run_line(const FileOutcome& outcome);

// How the doubt names what a file more likely is: "Big5", "Shift_JIS", "EUC-JP", "EUC-KR",
// "UTF-16LE", "UTF-16BE"; for not_gb18030 "不是 GB18030".
std::string doubt_guess_text(EncodingDoubt doubt);
// "可能是 Big5" …, "可能不是 GB18030".
std::string likely_text(EncodingDoubt doubt);

// The line after a doubted file's own line: "编码存疑: PATH, 已按 GBK 读取, 可能是 Big5",
// or "编码存疑: PATH, 已按 GB18030 读取, 可能不是 GB18030"; nothing for a file without doubt.
std::optional<std::string> doubt_line(const FileOutcome& outcome);

// The replacements of one converted file: "替换: N, 文件: PATH".
std::string replacements_line(const FileOutcome& outcome);

// The run in numbers: "共替换 N 处，转换 F 个文件，失败 K 个".
std::string run_totals_line(const RunSummary& summary);

// An observer that writes each file's console line as the file finishes, and after it the
// file's doubt_line (alone when the file has no console line).
class ConsoleLines : public RunObserver {
 public:
  explicit ConsoleLines(std::function<void(const std::string&)> console)
      : console_(std::move(console)) {}
  void file_finished(std::size_t index, const FileOutcome& outcome) override;

 private:
  std::function<void(const std::string&)> console_;
};

// An observer that writes each file's dry-run line as the file finishes, and after it the
// file's doubt_line.
class DryRunLines : public RunObserver {
 public:
  explicit DryRunLines(std::function<void(const std::string&)> console)
      : console_(std::move(console)) {}
  void file_finished(std::size_t index, const FileOutcome& outcome) override;

 private:
  std::function<void(const std::string&)> console_;
};

}  // namespace quillmere
