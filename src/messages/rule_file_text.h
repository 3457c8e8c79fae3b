// Rule-file problems in the user's words, shared by the window and the batch tool: where in
// the file, what the JSON text got wrong, what the rule file's shape lacks.
#pragma once

#include <string>

#include "rule_sets/rule_file_errors.h"

namespace quillmere {

// Where a description of a rule-file problem stands; each says what its reader needs.
enum class RuleFileWording {
  // The window's boxes and lines when it loads a rule file: a file error in its own words
  // (with the file's name), "不是有效的 UTF-8 文本（第 N 字节）", "JSON 嵌套超过 64 层（第 N
  // 字节）" (N from 1, at the bracket that opens the first level too many), text that is not
  // JSON at its place ("第 2 行第 1 列：意外的“}”，应为值"), a wrong shape as "JSON 文件格式不正确"
  // or, for a "find" or "replace" that is not a string, "\"find\" 和 \"replace\" 必须是字符串".
  window,
  // The window's edits of the active rule file: as window, after the file's path
  // ("txtmd.json: JSON 嵌套超过 64 层（第 N 字节）"; a file error names the file itself), and a
  // file whose shape is wrong as "txtmd.json: 没有 \"rules\" 数组".
  window_edit,
  // The batch tool's line, which names the file before the description: a file error
  // without the file's name ("无法打开: 文件或文件夹不存在"), every place as line and column
  // ("第 1 行第 21 列：不是有效的 UTF-8 文本（第 22 字节）", "第 1 行第 65 列：JSON 嵌套超过 64
  // 层"), the part of the shape that is wrong ("JSON 文件格式不正确：没有 \"rules\" 数组",
  // "第 3 条规则的 \"find\" 不是字符串（\"find\" 和 \"replace\" 必须是字符串）").
  batch,
};
// A rule's member of the wrong type or value reads the same in every wording:
// "第 2 条规则的 \"mode\" 应为 \"plain\"、\"extended\" 或 \"pattern\"", "第 1 条规则有
// \"delete\": true，它的 \"replace\" 应为空字符串（删除匹配到的内容时不能有替换内容）".

// A spreadsheet rule file's bad cell reads the same in every wording too, with the row and
// the column as the spreadsheet counts them: "第 3 行第 2 列（启用）：“maybe”应为 true 或
// false、是或否、1 或 0"; a table that is no text "既不是 UTF-8 文本也不是 GBK 文本".

// Every wording says a text that could not be written "文本不是有效的 UTF-8（第 N 字节）",
// N counted from 1, without the file's name, and an edit that was not made as its own
// words say it (read_only_text, "PATH 在本窗口上次读写之后被其他窗口或编辑器改动过，为免删错
// 规则没有改写它（…）", "无法先备份…: " + the file error's words).
std::string describe(const RuleFileError& error, RuleFileWording wording);

// "PATH 是只读文件（没有写权限），没有改写它".
std::string read_only_text(const std::string& path);

}  // namespace quillmere
