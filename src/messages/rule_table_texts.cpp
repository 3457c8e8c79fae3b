// The window's words for its rule table.
#include "messages/rule_table_texts.h"

#include "messages/chinese_conversion_text.h"
#include "messages/failure_text.h"

namespace quillmere {

namespace {

// Inserts a comma every three digits, counting from the right. For example, 1234567 gets a comma
// at 4 ("1234,567"), then at 1 ("1,234,567"), and the loop stops at 1. A number of three digits or
// fewer is left as it is.
std::string grouped(std::size_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string_view mode_name(SearchMode mode) {
  switch (mode) {
    case SearchMode::plain:
      return "普通式";
    case SearchMode::extended:
      return "扩展式";
    case SearchMode::pattern:
      return "正达式";
  }
  // Reached only for a value outside the enum, which gives an empty name.
  return "";
}

// The first `limit` characters of a UTF-8 text, and "…" when it had more.
std::string cut(std::string text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters++ == limit) {
      text.resize(i);
      return text + "…";
    }
  }
  return text;
}

}  // namespace

std::string rule_table_caption(std::size_t rules) {
  return "转换规则明细（" + std::to_string(rules) + " 条）";
}

std::string_view enabled_mark(bool enabled) {
  return enabled ? "☑" : "☐";
}

// A CR directly followed by LF yields one "↵", not two, because the LF is skipped. So "a\r\nb"
// becomes "a↵b", and "a\n\rb" becomes "a↵↵b". The reserve is only a lower bound, since "↵" takes
// three bytes in UTF-8.
std::string one_line(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      line += "↵";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      line += "↵";
    } else {
      line += text[i];
    }
  }
  return line;
}

std::string option_marks(const Rule& rule) {
  std::string marks;
  // Each mode name begins with a three-byte CJK character in UTF-8, so the first three bytes are
  // exactly that character.
  if (rule.mode) marks += std::string(mode_name(*rule.mode)).substr(0, 3);  // its first character
  // The mark shows when matching ignores case.
  if (!rule.match_case) marks += "Aa";
  if (rule.whole_word) marks += "词";
  if (rule.deletes) marks += "删";
  if (!rule.comment.empty()) marks += "注";
  return marks;
}

std::string count_cell(std::optional<std::size_t> count) {
  return count ? grouped(*count) : std::string();
}

std::string rule_tooltip(const Rule& rule, std::optional<std::size_t> count, std::size_t limit) {
  if (rule.convert) {
    // Its count is the lines it changed.
    std::string text = conversion_rule_text(*rule.convert);
    if (!rule.enabled) text += "\n已停用";
    if (!rule.comment.empty()) text += "\n备注：" + rule.comment;
    if (count) {
      // A zero count gets a sentence of its own rather than "0 行".
      text += *count == 0 ? std::string("\n上次预览或转换：没有改动任何一行")
                          : "\n上次预览或转换：改动 " + grouped(*count) + " 行";
    }
    // The cut applies to the whole text, comment included, so a long comment can hide the count
    // that follows it.
    return cut(std::move(text), limit);
  }
  std::string text = "查找：" + rule.find + "\n";
  text += rule.deletes ? std::string("替换：（删除匹配的文字）") : "替换：" + rule.replace;
  text += "\n方式：";
  // A rule without a mode of its own is described as following the window's mode.
  text += rule.mode ? mode_name(*rule.mode) : "跟随窗口";
  text += rule.match_case ? "，区分大小写" : "，不区分大小写";
  if (rule.whole_word) text += "，全词匹配";
  if (!rule.enabled) text += "\n已停用";
  if (!rule.comment.empty()) text += "\n备注：" + rule.comment;
  if (count) {
    text += *count == 0 ? std::string("\n上次预览或转换：没有替换任何文字")
                        : "\n上次预览或转换：替换 " + grouped(*count) + " 处";
  }
  return cut(std::move(text), limit);
}

std::string unusable_rule_text(const FailureCause& cause) {
  return "无法使用这条规则：" + describe(cause);
}

std::string switched_status(std::size_t rules, bool on) {
  return (on ? "已启用 " : "已停用 ") + std::to_string(rules) + " 条规则";
}

std::string moved_status(std::size_t rules, bool up) {
  return (up ? "已上移 " : "已下移 ") + std::to_string(rules) + " 条规则";
}

std::string edited_status(std::size_t index) {
  // `index` counts from 0, and the text counts from 1.
  return "第 " + std::to_string(index + 1) + " 条规则已修改并保存";
}

std::string deleted_status(std::size_t rules) {
  return "已删除 " + std::to_string(rules) + " 条规则";
}

std::string change_took_in_file_status(const std::string& path, std::size_t rules) {
  return path + " 已被其他窗口或编辑器改动，已将其中的 " + std::to_string(rules) +
         " 条规则载入规则列表，这次修改没有执行";
}

}  // namespace quillmere
