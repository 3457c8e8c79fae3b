// Spreadsheet rule files: rules read from and written as CSV and TSV tables, the form in
// which people keep glossaries.
//
// Reading follows RFC 4180 with the separator of the format: a cell that starts with a
// double quote runs to the next quote that is not doubled, across separators and line
// breaks; a quote inside a cell that does not start with one is an ordinary character.
// The bytes are UTF-8, with or without a byte-order mark, or else GBK (what a spreadsheet
// on a Chinese Windows saves).
//
// A table has the columns find and replace, in this order, or a first row that names its
// columns: it is such a header only when every cell in it that is not empty is one of the
// known names (查找/find, 替换/replace, 启用/enabled, 方式/mode, 区分大小写/match_case,
// 全词/whole_word, 删除/delete, 备注/comment; the English ones in any case). Cells beyond
// the known columns are ignored; a row whose cells are all empty is no rule. A yes/no cell
// is true/false, 是/否 or 1/0 (empty: the member's default); a mode cell plain/extended/
// pattern or 普通/扩展/正则 (empty: the run's mode). Line breaks in a text become LF, the
// working text's line break.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/rule.h"
#include "rule_sets/rule_file_errors.h"

namespace quillmere {

enum class RuleSheetFormat {
  csv,  // cells separated by commas
  tsv,  // cells separated by tabs
};

// The format of a rule file by its name's extension, .csv or .tsv in any case; nothing for
// any other name (a JSON rule file).
std::optional<RuleSheetFormat> rule_sheet_format_of(std::string_view path);

// The JSON rule file that an imported table's rules go into: the table's path with .json
// in place of its extension .csv or .tsv (glossary.CSV -> glossary.json).
std::string rule_file_beside_sheet(std::string_view sheet_path);

// The rules of a table's bytes, in row order. Throws RuleFileError: RuleSheetNotText, or
// RuleSheetBadCell for the first cell that cannot be read.
RuleSet parse_rule_sheet(std::string_view bytes, RuleSheetFormat format);

// Reads the file at `path` and parses it as parse_rule_sheet does. Throws RuleFileError
// with the path: RuleFileUnreadable, or parse_rule_sheet's problems.
RuleSet load_rule_sheet(const std::string& path, RuleSheetFormat format);

// The rules as a table a spreadsheet opens: a UTF-8 byte-order mark, the header row
// find,replace,enabled,mode,match_case,whole_word,delete,comment, then one row per rule,
// every row ended by CR LF; yes/no cells as true/false, a rule without a mode of its own
// with an empty mode cell; a cell quoted when it holds the separator, a quote or a line
// break. parse_rule_sheet gives the same rules back, but for members the program does not
// know, which a table has no place for. Throws RuleFileError (RuleTextNotUtf8) when a text
// is not valid UTF-8.
std::string rule_sheet_form(const RuleSet& rules, RuleSheetFormat format);

}  // namespace quillmere
