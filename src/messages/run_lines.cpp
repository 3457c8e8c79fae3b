// What a conversion run says on the console, and why a file was not converted.
#include "messages/run_lines.h"

#include "messages/failure_text.h"

namespace quillmere {

namespace {

// A failed outcome may carry no failure, and then a default Failure is described so the line still
// gives a reason.
std::string failure_description(const FileOutcome& outcome) {
  return outcome.failure ? describe(*outcome.failure) : describe(Failure{});
}

}  // namespace

// An unchanged file prints nothing, so the console shows only changed files and files with
// problems. The return after the switch covers values outside the enum.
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
      // When the read used one chosen encoding, only that one is named. Otherwise the text names
      // the fixed list of encodings.
      if (outcome.chosen_encoding)
        return std::string("无法读取文件（不是 ") + read_encoding_label(*outcome.chosen_encoding) +
               "）";
      return "无法读取文件（不是 UTF-8、GBK、GB2312、GB18030 或 UTF-16）";
    case FileResult::failed:
      return failure_description(outcome);
  }
  return {};
}

std::string unusable_rule_line(const Failure& failure) {
  return "无法使用的规则: " + describe(failure);
}

std::string run_failure_text(const std::exception& e) { return "转换过程出错: " + describe(e); }

std::string dry_run_line(const FileOutcome& outcome) {
  // Any outcome that is not converted reuses console_line, and when that gives nothing, the bare
  // path stands in.
  if (!outcome.converted()) return console_line(outcome).value_or(outcome.path);
  // With no encoding recorded, the line says "未知".
  const char* encoding = outcome.encoding ? read_encoding_label(*outcome.encoding) : "未知";
  return "预览: " + outcome.path + ", 编码: " + encoding +
         ", 替换: " + std::to_string(outcome.replacements());
}

std::string doubt_guess_text(EncodingDoubt doubt) {
  switch (doubt) {
    case EncodingDoubt::big5:
      return "Big5";
    case EncodingDoubt::shift_jis:
      return "Shift_JIS";
    case EncodingDoubt::euc_jp:
      return "EUC-JP";
    case EncodingDoubt::euc_kr:
      return "EUC-KR";
    case EncodingDoubt::utf16le:
      return "UTF-16LE";
    case EncodingDoubt::utf16be:
      return "UTF-16BE";
    case EncodingDoubt::not_gb18030:
      return "不是 GB18030";
  }
  return {};
}

std::string likely_text(EncodingDoubt doubt) {
  // The not_gb18030 text already begins with "不是", so it takes "可能" without "是" and reads "可能不是
  // GB18030".
  return doubt == EncodingDoubt::not_gb18030 ? "可能" + doubt_guess_text(doubt)
                                             : "可能是 " + doubt_guess_text(doubt);
}

std::optional<std::string> doubt_line(const FileOutcome& outcome) {
  // Both a doubt and the encoding read are needed, because the line names both.
  if (!outcome.doubt || !outcome.encoding) return std::nullopt;
  return "编码存疑: " + outcome.path + ", 已按 " + read_encoding_label(*outcome.encoding) +
         " 读取, " + likely_text(*outcome.doubt);
}

std::string replacements_line(const FileOutcome& outcome) {
  return "替换: " + std::to_string(outcome.replacements()) + ", 文件: " + outcome.path;
}

std::string run_totals_line(const RunSummary& summary) {
  return "共替换 " + std::to_string(summary.replacements()) + " 处，转换 " +
         std::to_string(summary.converted()) + " 个文件，失败 " + std::to_string(summary.failed()) +
         " 个";
}

// The index is not used. The doubt line follows the console line, and it stands alone when the
// file has none.
void ConsoleLines::file_finished(std::size_t, const FileOutcome& outcome) {
  if (const std::optional<std::string> line = console_line(outcome)) console_(*line);
  if (const std::optional<std::string> line = doubt_line(outcome)) console_(*line);
}

void DryRunLines::file_finished(std::size_t, const FileOutcome& outcome) {
  console_(dry_run_line(outcome));
  if (const std::optional<std::string> line = doubt_line(outcome)) console_(*line);
}

}  // namespace quillmere
