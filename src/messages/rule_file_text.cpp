// Rule-file errors in the user's words.
#include "messages/rule_file_text.h"

namespace quillmere {

namespace {

constexpr std::size_t kFoundShown = 20;  // characters of a found text, then "…"

// A found text in quotes, cut after kFoundShown characters.
std::string quoted(const std::string& found) {
  std::string shown;
  std::size_t characters = 0;
  for (const char c : found) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && characters++ == kFoundShown) {
      shown += "…";
      break;
    }
    shown += c;
  }
  return "“" + shown + "”";
}

// After a bare word or a single quote: how a text is written in JSON.
std::string literal_hint(const std::string& found) {
  const char first = found.empty() ? '\0' : found[0];
  const bool word =
      (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '\'';
  return word ? "（文本要用双引号括起）" : "";
}

std::string expected_text(RuleFileError::Expected expected) {
  using Expected = RuleFileError::Expected;
  switch (expected) {
    case Expected::nothing: return {};
    case Expected::value: return "，应为值";
    case Expected::member_name: return "，应为用双引号括起的成员名";
    case Expected::colon: return "，应为“:”";
    case Expected::array_continuation: return "，应为“,”或“]”";
    case Expected::object_continuation: return "，应为“,”或“}”";
  }
  return {};
}

std::string syntax_words(const RuleFileError& error) {
  using Syntax = RuleFileError::Syntax;
  switch (error.syntax()) {
    case Syntax::empty: return "文件是空的";
    case Syntax::unexpected_end: return "文本意外结束" + expected_text(error.expected());
    case Syntax::unexpected_token:
      return "意外的" + quoted(error.found()) + expected_text(error.expected());
    case Syntax::trailing_content: return "JSON 内容结束后还有多余的" + quoted(error.found());
    case Syntax::invalid_literal: return "无法识别的" + quoted(error.found()) + literal_hint(error.found());
    case Syntax::invalid_number: return "数字" + quoted(error.found()) + "的写法不正确";
    case Syntax::number_too_large: return "数字" + quoted(error.found()) + "太大";
    case Syntax::control_character:
      return "字符串中有未转义的控制字符（换行要写作 \\n，制表符写作 \\t）";
    case Syntax::invalid_escape: return "字符串中的转义“\\" + error.found() + "”无效";
    case Syntax::invalid_unicode_escape: return "字符串中的 \\u 之后应为 4 位十六进制数字";
    case Syntax::lone_surrogate: return "字符串中的 \\u 转义是不成对的代理项";
    case Syntax::unterminated_string: return "字符串缺少结尾的双引号";
    case Syntax::none:
    case Syntax::other: break;
  }
  return "JSON 语法错误";
}

// What a rule's known member must hold.
std::string member_expectation(const std::string& member) {
  if (member == "mode") return "应为 \"plain\"、\"extended\" 或 \"pattern\"";
  if (member == "comment") return "应为字符串";
  return "应为 true 或 false";
}

}  // namespace

std::string placed_text(const RuleFileError& error, const std::string& words) {
  if (error.line() == 0) return words;
  return place_text(error.line(), error.column()) + "：" + words;
}

std::string place_text(std::size_t line, std::size_t column) {
  return "第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 列";
}

std::string json_syntax_text(const RuleFileError& error) {
  if (error.syntax() == RuleFileError::Syntax::empty) return syntax_words(error);
  return placed_text(error, syntax_words(error));
}

std::string rule_file_shape_text(const RuleFileError& error) {
  using Shape = RuleFileError::Shape;
  const std::string rule = "第 " + std::to_string(error.rule_index() + 1) + " 条规则";
  const std::string member = "\"" + error.member() + "\"";
  switch (error.shape()) {
    case Shape::not_object: return "JSON 文件格式不正确：最外层应为对象 {…}";
    case Shape::no_rules: return "JSON 文件格式不正确：没有 \"rules\" 数组";
    case Shape::rules_not_array: return "JSON 文件格式不正确：\"rules\" 应为数组 […]";
    case Shape::rule_not_object: return "JSON 文件格式不正确：" + rule + "应为对象 {…}";
    case Shape::rule_missing_member: return "JSON 文件格式不正确：" + rule + "缺少 " + member;
    case Shape::member_not_text:
      return rule + "的 " + member + " 不是字符串（\"find\" 和 \"replace\" 必须是字符串）";
    case Shape::member_invalid:
      return rule + "的 " + member + " " + member_expectation(error.member());
    case Shape::delete_with_replace:
      return rule +
             "有 \"delete\": true，它的 \"replace\" "
             "应为空字符串（删除匹配到的内容时不能有替换内容）";
    case Shape::none: break;
  }
  return error.kind() == RuleFileError::Kind::rule_not_text
             ? "\"find\" 和 \"replace\" 必须是字符串"
             : "JSON 文件格式不正确";
}

}  // namespace quillmere
