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

// "转换过程出错: " + the description: a run that could not go on.
std::string run_failure_text(const std::exception& e);

// An observer that writes each file's console line as the file finishes.
class ConsoleLines : public RunObserver {
 public:
  explicit ConsoleLines(std::function<void(const std::string&)> console)
      : console_(std::move(console)) {}
  void file_finished(std::size_t index, const FileOutcome& outcome) override;

 private:
  std::function<void(const std::string&)> console_;
};

}  // namespace quillmere
