// Rule-file problems in the user's words.
#include "messages/rule_file_text.h"

#include <type_traits>

#include "messages/chinese_conversion_text.h"
#include "messages/failure_text.h"

namespace quillmere {

namespace {

// Counted in UTF-8 characters by lead bytes, the same way rule_label counts.
constexpr std::size_t kFoundShown = 20;  // characters of a found text, then "…"

// "第 2 行第 1 列：" + words
std::string placed(const RuleFilePlace& at, const std::string& words) {
  // Line and column are printed as stored, with no offset added.
  return "第 " + std::to_string(at.line) + " 行第 " + std::to_string(at.column) + " 列：" + words;
}

// "（第 N 字节）", N counted from 1.
std::string byte_text(std::size_t byte_offset) {
  // byte_offset counts from 0, so offset 21 is shown as 第 22 字节.
  return "（第 " + std::to_string(byte_offset + 1) + " 字节）";
}

// A found text in quotes, cut after kFoundShown characters.
std::string quoted(const std::string& found) {
  std::string shown;
  std::size_t characters = 0;
  for (const char c : found) {
    // Uses the same cut rule as rule_label but with 20 characters and without escaping, so a found
    // text's control characters are copied as they are.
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
  // An empty found text becomes '\0', which matches none of the tests below, so it gets no hint.
  const char first = found.empty() ? '\0' : found[0];
  // A leading letter or apostrophe suggests a bare word or a single-quoted string. For example,
  // found "yes" gives 无法识别的“yes”（文本要用双引号括起）.
  const bool word =
      (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '\'';
  return word ? "（文本要用双引号括起）" : "";
}

std::string expected_text(JsonExpected expected) {
  switch (expected) {
    // nothing yields an empty suffix, so the syntax words end without an expectation clause.
    case JsonExpected::nothing: return {};
    case JsonExpected::value: return "，应为值";
    case JsonExpected::member_name: return "，应为用双引号括起的成员名";
    case JsonExpected::colon: return "，应为“:”";
    case JsonExpected::array_continuation: return "，应为“,”或“]”";
    case JsonExpected::object_continuation: return "，应为“,”或“}”";
  }
  // Reached only for an enumerator value the switch does not list; it adds nothing.
  return {};
}

std::string syntax_words(const RuleFileNotJson& p) {
  switch (p.syntax) {
    case JsonSyntax::empty: return "文件是空的";
    case JsonSyntax::unexpected_end: return "文本意外结束" + expected_text(p.expected);
    case JsonSyntax::unexpected_token: return "意外的" + quoted(p.found) + expected_text(p.expected);
    case JsonSyntax::trailing_content: return "JSON 内容结束后还有多余的" + quoted(p.found);
    case JsonSyntax::invalid_literal: return "无法识别的" + quoted(p.found) + literal_hint(p.found);
    case JsonSyntax::invalid_number: return "数字" + quoted(p.found) + "的写法不正确";
    case JsonSyntax::number_too_large: return "数字" + quoted(p.found) + "太大";
    case JsonSyntax::control_character:
      return "字符串中有未转义的控制字符（换行要写作 \\n，制表符写作 \\t）";
    // The found escape is put after a backslash without quoting or cutting. For example, found "x"
    // gives 转义“\x”无效.
    case JsonSyntax::invalid_escape: return "字符串中的转义“\\" + p.found + "”无效";
    case JsonSyntax::invalid_unicode_escape: return "字符串中的 \\u 之后应为 4 位十六进制数字";
    case JsonSyntax::lone_surrogate: return "字符串中的 \\u 转义是不成对的代理项";
    case JsonSyntax::unterminated_string: return "字符串缺少结尾的双引号";
    // other, and any value the switch does not list, fall to the generic words after the switch.
    case JsonSyntax::other: break;
  }
  return "JSON 语法错误";
}

// What a rule's known member must hold.
std::string member_expectation(const std::string& member) {
  // Only mode, convert and comment get specific words; any other member name is taken to be a
  // boolean one.
  if (member == "mode") return "应为 \"plain\"、\"extended\" 或 \"pattern\"";
  if (member == "convert") return "应为已知的简繁转换配置之一：" + known_conversions_text();
  if (member == "comment") return "应为字符串";
  return "应为 true 或 false";
}

// "第 3 条规则的 \"find\" 不是字符串（...）", "JSON 文件格式不正确：没有 \"rules\" 数组", ...
std::string shape_words(const RuleFileWrongShape& p) {
  // rule_index counts from 0, so index 2 reads 第 3 条规则.
  const std::string rule = "第 " + std::to_string(p.rule_index + 1) + " 条规则";
  // Any member other than find is named "replace".
  const std::string member = p.member == RuleMember::find ? "\"find\"" : "\"replace\"";
  switch (p.what) {
    case RuleFileShape::not_object: return "JSON 文件格式不正确：最外层应为对象 {…}";
    case RuleFileShape::no_rules: return "JSON 文件格式不正确：没有 \"rules\" 数组";
    case RuleFileShape::rules_not_array: return "JSON 文件格式不正确：\"rules\" 应为数组 […]";
    case RuleFileShape::rule_not_object: return "JSON 文件格式不正确：" + rule + "应为对象 {…}";
    case RuleFileShape::rule_missing_member:
      return "JSON 文件格式不正确：" + rule + "缺少 " + member;
    case RuleFileShape::member_not_text:
      return rule + "的 " + member + " 不是字符串（\"find\" 和 \"replace\" 必须是字符串）";
  }
  return "JSON 文件格式不正确";
}

// One overload per problem. The file's name, where a wording gives it, comes from describe.

std::string words(const RuleFileUnreadable& p, RuleFileWording wording) {
  // The window wordings keep the file's name inside the failure's own words.
  if (wording != RuleFileWording::batch) return describe(p.failure);
  // Works on a copy, so clearing paths does not change the error held by the caller.
  Failure failure = p.failure;
  std::visit(  // the line names the file already
      [](auto& cause) {
        // Only cause alternatives that have a path member are touched; the requires-expression
        // skips the rest at compile time. describe then words the failure without a name, e.g.
        // "无法打开: 文件或文件夹不存在".
        if constexpr (requires { cause.path; }) cause.path.clear();
      },
      failure.cause);
  return describe(failure);
}

std::string words(const RuleFileNotUtf8& p, RuleFileWording wording) {
  const std::string text = "不是有效的 UTF-8 文本" + byte_text(p.at.byte_offset);
  // Batch puts the line and column before the byte text; the window wordings give the byte offset
  // alone.
  return wording == RuleFileWording::batch ? placed(p.at, text) : text;
}

std::string words(const RuleFileTooDeeplyNested& p, RuleFileWording wording) {
  const std::string text = "JSON 嵌套超过 " + std::to_string(p.limit) + " 层";
  // Batch shows the line and column only, and the window wordings show the byte offset only,
  // matching the examples in RuleFileWording.
  return wording == RuleFileWording::batch ? placed(p.at, text)
                                           : text + byte_text(p.at.byte_offset);
}

std::string words(const RuleFileNotJson& p, RuleFileWording) {
  // The place is added in every wording whenever one is present; an empty file, or a problem
  // without a place, gives the bare words.
  if (p.syntax == JsonSyntax::empty || !p.at) return syntax_words(p);
  return placed(*p.at, syntax_words(p));
}

std::string words(const RuleFileWrongShape& p, RuleFileWording wording) {
  switch (wording) {
    case RuleFileWording::batch:
      return shape_words(p);
    case RuleFileWording::window_edit:
      // Under window_edit every shape problem except member_not_text reads as a missing rules
      // array; the describe wrapper then puts the path in front.
      if (p.what != RuleFileShape::member_not_text) return "没有 \"rules\" 数组";
      break;
    case RuleFileWording::window:
      break;
  }
  // window, and window_edit's member_not_text case, reach here with one generic sentence each; the
  // rule number and member are not shown.
  return p.what == RuleFileShape::member_not_text ? "\"find\" 和 \"replace\" 必须是字符串"
                                                  : "JSON 文件格式不正确";
}

// The same in every wording: which rule and which member, what it must hold.
std::string words(const RuleFileBadMember& p, RuleFileWording) {
  const std::string rule = "第 " + std::to_string(p.rule_index + 1) + " 条规则";
  // beside_convert is checked before delete_with_replace, so it decides the words when both flags
  // are set.
  if (p.beside_convert) {
    return rule + "是简繁转换规则（有 \"convert\"），不能有 \"" + p.member +
           "\"（只能另有 \"enabled\" 和 \"comment\"）";
  }
  if (p.delete_with_replace) {
    return rule + "有 \"delete\": true，它的 \"replace\" 应为空字符串" +
           "（删除匹配到的内容时不能有替换内容）";
  }
  return rule + "的 \"" + p.member + "\" " + member_expectation(p.member);
}

std::string words(const RuleSheetNotText&, RuleFileWording) {
  return "既不是 UTF-8 文本也不是 GBK 文本";
}

// Gives the header name a column carries in the spreadsheet, used in a bad cell's place.
std::string sheet_column_name(RuleSheetColumn column) {
  switch (column) {
    case RuleSheetColumn::find:
      return "查找";
    case RuleSheetColumn::replace:
      return "替换";
    case RuleSheetColumn::enabled:
      return "启用";
    case RuleSheetColumn::mode:
      return "方式";
    case RuleSheetColumn::match_case:
      return "区分大小写";
    case RuleSheetColumn::whole_word:
      return "全词";
    case RuleSheetColumn::deletes:
      return "删除";
    case RuleSheetColumn::comment:
      return "备注";
  }
  return {};
}

// "第 3 行第 2 列（启用）：“maybe”应为 ..." : the row and the column as the spreadsheet
// counts them, and the column's name when it has one.
std::string words(const RuleSheetBadCell& p, RuleFileWording) {
  std::string cell = "第 " + std::to_string(p.row) + " 行";
  // A column of 0 leaves out the column part, so the text names only the row.
  if (p.column > 0) cell += "第 " + std::to_string(p.column) + " 列";
  // The column's name is added only when column_of holds one, e.g. 第 3 行第 2 列（启用）：.
  if (p.column_of) cell += "（" + sheet_column_name(*p.column_of) + "）";
  cell += "：";
  switch (p.fault) {
    case RuleSheetFault::unclosed_quote:
      return cell + "以引号开头的内容缺少结尾的引号";
    case RuleSheetFault::text_after_quote:
      return cell + "结尾的引号后面还有" + quoted(p.found) + "（内容中的引号要写成两个引号 \"\"）";
    case RuleSheetFault::not_yes_no:
      return cell + quoted(p.found) + "应为 true 或 false、是或否、1 或 0";
    case RuleSheetFault::unknown_mode:
      return cell + quoted(p.found) + "应为 plain、extended 或 pattern（普通、扩展或正则）";
    case RuleSheetFault::delete_with_replace:
      return cell + "删除匹配到的内容时，替换内容应为空";
    case RuleSheetFault::no_find_column:
      return cell + "表头中没有“查找”（find）列";
    case RuleSheetFault::duplicate_column:
      return cell + "表头中的" + quoted(p.found) + "与前面的列重复";
  }
  // A fault value the switch does not list returns just the place prefix.
  return cell;
}

std::string words(const RuleTextNotUtf8& p, RuleFileWording) {
  return "文本不是有效的 UTF-8" + byte_text(p.byte_offset);
}

// The words of an edit that was not made name the file themselves.

std::string words(const RuleFileReadOnly&, const std::string& path) { return read_only_text(path); }

// These edit problems take the path instead of a wording; describe prefers these overloads and
// passes the error's path.
std::string words(const RuleFileChanged&, const std::string& path) {
  return path +
         " 在本窗口上次读写之后被其他窗口或编辑器改动过，"
         "为免删错规则没有改写它（下次保存时会询问如何处理）";
}

// The words come from describe of the backup's cause, prefixed by which backup failed.
std::string words(const RuleFileBackupFailed& p, const std::string&) {
  const std::string cause = describe(p.cause);
  switch (p.of) {
    case RuleFileBackupOf::broken_default_file:
      return "无法先备份格式错误的原文件: " + cause;
    case RuleFileBackupOf::rules_before_emptying:
      // count is the number of rules the emptying save was about to drop, e.g. 无法先备份原有的 5 条规则:
      // followed by the cause.
      return "无法先备份原有的 " + std::to_string(p.count) + " 条规则: " + cause;
    case RuleFileBackupOf::changed_file:
      return "无法先备份被改动的规则文件: " + cause;
    case RuleFileBackupOf::imported_file:
      return "无法先备份导入的原文件: " + cause;
  }
  // A value the switch does not list gives the cause's words alone.
  return cause;
}

// Whether a problem is one of the text the file holds, which the window's edits name the
// file before.
template <typename Problem>
constexpr bool kInTheText =
    std::is_same_v<Problem, RuleFileNotUtf8> || std::is_same_v<Problem, RuleFileTooDeeplyNested> ||
    std::is_same_v<Problem, RuleFileNotJson> || std::is_same_v<Problem, RuleFileWrongShape> ||
    std::is_same_v<Problem, RuleFileBadMember> || std::is_same_v<Problem, RuleSheetNotText> ||
    std::is_same_v<Problem, RuleSheetBadCell>;

}  // namespace

// Shared by the read-only edit problem and by rule_list_texts' read_only_line and read_only_box.
std::string read_only_text(const std::string& path) {
  return path + " 是只读文件（没有写权限），没有改写它";
}

// Visits the error's problem and picks the matching words overload.
std::string describe(const RuleFileError& error, RuleFileWording wording) {
  return std::visit(
      [&](const auto& problem) -> std::string {
        using Problem = std::decay_t<decltype(problem)>;
        // Problems that have an overload taking the path are detected here at compile time; those
        // name the file themselves and ignore the wording.
        if constexpr (requires { words(problem, error.path()); }) {
          return words(problem, error.path());
        } else {
          const std::string text = words(problem, wording);
          // The path is prepended only for problems in the file's text, under window_edit, with a
          // nonempty path. For example, path txtmd.json and a wrong shape give: txtmd.json: 没有
          // "rules" 数组.
          const bool named = kInTheText<Problem> && wording == RuleFileWording::window_edit &&
                             !error.path().empty();
          return named ? error.path() + ": " + text : text;
        }
      },
      error.problem());
}

}  // namespace quillmere
