// What a conversion run says on the console, and why a file was not converted.
#include "messages/run_lines.h"

#include "messages/failure_text.h"

namespace quillmere {

namespace {

std::string failure_description(const FileOutcome& outcome) {
  return outcome.failure ? describe(*outcome.failure) : describe(Failure{});
}

}  // namespace

std::optional<std::string> console_line(const FileOutcome& outcome) {
  switch (outcome.result) {
    case FileResult::changed:
      return "文件已成功转换: " + outcome.path;
    case FileResult::unchanged:
      return std::nullopt;
    case FileResult::missing:
      return "文件不存在: " + outcome.path;
    case FileResult::undecodable:
      return "无法读取文件: " + outcome.path;
    case FileResult::failed:
      return "处理文件时出错: " + outcome.path + ", 错误: " + failure_description(outcome);
  }
  return std::nullopt;
}

std::string failure_reason(const FileOutcome& outcome) {
  switch (outcome.result) {
    case FileResult::changed:
    case FileResult::unchanged:
      return {};
    case FileResult::missing:
      return "文件不存在";
    case FileResult::undecodable:
      return "无法读取文件（不是 UTF-8、GBK、GB2312 或 UTF-16）";
    case FileResult::failed:
      return failure_description(outcome);
  }
  return {};
}

std::string run_failure_text(const std::exception& e) { return "转换过程出错: " + describe(e); }

void ConsoleLines::file_finished(std::size_t, const FileOutcome& outcome) {
  if (const std::optional<std::string> line = console_line(outcome)) console_(*line);
}

}  // namespace quillmere
