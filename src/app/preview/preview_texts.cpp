// The words of the preview window.
#include "app/preview/preview_texts.h"

#include "messages/failure_text.h"
#include "messages/run_lines.h"

namespace quillmere {

// A comma goes before digit i when the digits left from i on are a multiple of three and i is past
// the first: "1234567" gets commas before its 2nd and 5th digits, giving "1,234,567", and a
// three-digit count gets none.
std::string grouped_digits(std::size_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string preview_outcome_text(const FileOutcome& outcome) {
  switch (outcome.result) {
    case FileResult::changed:
      return "将转换";
    case FileResult::unchanged:
      return "无变化";
    case FileResult::missing:
      return "文件不存在";
    case FileResult::undecodable:
      return "无法读取";
    case FileResult::failed:
      break;
  }
  // FileResult::failed breaks out of the switch to here; the failure's description is used when
  // there is one.
  return "出错：" + (outcome.failure ? describe(*outcome.failure) : std::string("未知错误"));
}

std::string preview_encoding_text(const FileOutcome& outcome) {
  if (!outcome.encoding) return {};
  std::string text = read_encoding_label(*outcome.encoding);
  if (outcome.doubt) {
    // For the not-GB18030 doubt the space after "疑似" is left out, as the header's example
    // "GB18030（疑似不是 GB18030）" shows.
    const bool not_read = *outcome.doubt == EncodingDoubt::not_gb18030;
    text += (not_read ? "（疑似" : "（疑似 ") + doubt_guess_text(*outcome.doubt) + "）";
  }
  return text;
}

std::string preview_progress_text(std::size_t done, std::size_t total,
                                  std::optional<int> percent_of_next) {
  std::string text = "预览中... " + grouped_digits(done) + "/" + grouped_digits(total);
  if (percent_of_next) text += " (" + std::to_string(*percent_of_next) + "%)";
  return text;
}

std::string preview_totals_text(const RunSummary& summary) {
  return "共 " + grouped_digits(summary.files.size()) + " 个文件：将转换 " +
         grouped_digits(summary.count(FileResult::changed)) + " 个，无变化 " +
         grouped_digits(summary.count(FileResult::unchanged)) + " 个，失败 " +
         grouped_digits(summary.failed()) + " 个；共 " + grouped_digits(summary.replacements()) +
         " 处替换";
}

std::string more_changes_note(std::size_t shown_lines) {
  return "……只显示前 " + std::to_string(shown_lines) + " 个改动的行，后面还有改动";
}

std::string preview_failure_text(const std::exception& e) {
  return "预览过程出错: " + describe(e);
}

std::string path_tail(std::string_view path, std::size_t max_chars) {
  // Characters are counted by their first bytes, so the cut never falls inside one.
  auto is_first_byte = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
  std::size_t chars = 0;
  for (char c : path) chars += is_first_byte(c) ? 1 : 0;
  // Below 2 there would be no room for one character beside the "…", so the path is left whole.
  if (chars <= max_chars || max_chars < 2) return std::string(path);
  std::size_t keep = max_chars - 1;  // room for the "…"
  std::size_t at = path.size();
  // Walks back from the end until `keep` first bytes have been passed, so `at` stops on the first
  // byte of a character: for max_chars 5 the last four characters follow the "…".
  while (at > 0 && keep > 0) {
    --at;
    if (is_first_byte(path[at])) --keep;
  }
  return "…" + std::string(path.substr(at));
}

}  // namespace quillmere
