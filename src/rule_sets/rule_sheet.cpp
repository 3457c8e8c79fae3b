// Spreadsheet rule files: the CSV and TSV reader and writer.
#include "rule_sets/rule_sheet.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "engine/decoding.h"
#include "rule_sets/rule_file_loading.h"
#include "text/line_breaks.h"
#include "text/utf8_bom.h"
#include "text/utf8_check.h"

namespace quillmere {

namespace {

char separator_of(RuleSheetFormat format) {
  // Any format other than csv, which means tsv, uses a tab.
  return format == RuleSheetFormat::csv ? ',' : '\t';
}

// Only A to Z are folded to lower case; every other byte, including each byte of a UTF-8 Chinese
// name, must match exactly. Texts of different length differ at once.
bool same_ascii_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Spaces around a header name or a yes/no or mode value mean nothing.
std::string_view trimmed(std::string_view cell) {
  while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
  // Only plain spaces are removed. Tabs and other white space stay, so "\ttrue" is not a yes/no
  // value.
  return cell;
}

// The two header names each known column accepts. The table below is also the order the writer
// uses, and find comes first.
struct ColumnName {
  RuleSheetColumn column;
  std::string_view chinese;
  std::string_view english;  // also the name the writer uses
};

// In the order the writer lays the columns out.
constexpr std::array<ColumnName, 8> kColumnNames = {{
    {RuleSheetColumn::find, "查找", "find"},
    {RuleSheetColumn::replace, "替换", "replace"},
    {RuleSheetColumn::enabled, "启用", "enabled"},
    {RuleSheetColumn::mode, "方式", "mode"},
    {RuleSheetColumn::match_case, "区分大小写", "match_case"},
    {RuleSheetColumn::whole_word, "全词", "whole_word"},
    {RuleSheetColumn::deletes, "删除", "delete"},
    {RuleSheetColumn::comment, "备注", "comment"},
}};

// The cell is trimmed first, so " Find " names the find column. Chinese names match byte for byte
// and English names match in any ASCII case. The first entry that matches wins.
std::optional<RuleSheetColumn> column_named(std::string_view cell) {
  const std::string_view name = trimmed(cell);
  for (const ColumnName& known : kColumnNames) {
    if (name == known.chinese || same_ascii_letters(name, known.english)) return known.column;
  }
  return std::nullopt;
}

// ---- Reading

using Row = std::vector<std::string>;

// The text's rows and cells as RFC 4180 cuts them (CR LF, LF and a lone CR end a row).
std::vector<Row> cut_rows(std::string_view text, char separator) {
  // The characters that end an unquoted cell, and the only ones allowed right after a closing
  // quote.
  const std::string cell_ends = {separator, '\r', '\n'};
  std::vector<Row> rows;
  std::size_t at = 0;
  // Each pass cuts one row. A text that ends with a line break gives no empty last row, but a
  // blank line in the middle gives a row with one empty cell.
  while (at < text.size()) {
    Row row;
    for (;;) {
      std::string cell;
      // A cell is quoted only when its very first character is a quote. A space before the quote
      // makes the whole cell, quotes included, ordinary text.
      if (at < text.size() && text[at] == '"') {
        ++at;
        for (;;) {  // up to the quote that is not doubled
          // A doubled quote puts one quote into the cell and the search goes on. For example,
          // "a""b" reads as a"b.
          const std::size_t quote = text.find('"', at);
          if (quote == std::string_view::npos) {
            // Row and column are 1-based: the row counts the rows already cut (not text lines,
            // since a quoted cell can span lines), and the column counts the cells of this row so
            // far.
            throw RuleFileError(RuleSheetBadCell{.fault = RuleSheetFault::unclosed_quote,
                                                 .row = rows.size() + 1,
                                                 .column = row.size() + 1});
          }
          cell.append(text.substr(at, quote - at));
          at = quote + 1;
          // A quote followed by the end of the text or by any character other than a quote closes
          // the cell.
          if (at == text.size() || text[at] != '"') break;
          cell += '"';
          ++at;
        }
        const std::size_t rest = at;
        // After the closing quote, the next character must end the cell. For "a"b,c the cell fails
        // with text_after_quote and found "b".
        at = std::min(text.find_first_of(cell_ends, at), text.size());
        if (at != rest) {
          throw RuleFileError(RuleSheetBadCell{.fault = RuleSheetFault::text_after_quote,
                                               .row = rows.size() + 1,
                                               .column = row.size() + 1,
                                               .found = std::string(text.substr(rest, at - rest))});
        }
      } else {
        // An unquoted cell runs to the next separator or line break, and any quotes inside it are
        // kept as they are.
        const std::size_t end = std::min(text.find_first_of(cell_ends, at), text.size());
        cell.assign(text.substr(at, end - at));
        at = end;
      }
      row.push_back(std::move(cell));
      // A separator means another cell follows in the same row, so "a," gives the two cells "a"
      // and "".
      if (at < text.size() && text[at] == separator) {
        ++at;
        continue;
      }
      // The row ends here: at a CR, an LF, a CR LF or the end of the text.
      if (at < text.size() && text[at] == '\r') ++at;
      if (at < text.size() && text[at] == '\n') ++at;
      break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The table's text as UTF-8, or nothing when it is neither UTF-8 nor GBK.
std::optional<std::string> table_text(std::string_view bytes) {
  // If the text after the byte-order mark is strict UTF-8, it is used without the mark. If a mark
  // was present but the rest is not UTF-8, the reader gives up rather than trying GBK, because the
  // mark claimed UTF-8. Without a mark, the bytes go to decode_gbk.
  const std::string_view after_bom = skip_utf8_bom(bytes);
  if (is_strict_utf8(after_bom)) return std::string(after_bom);
  if (after_bom.size() != bytes.size()) return std::nullopt;  // the mark said UTF-8
  return decode_gbk(bytes);
}

// Cells are not trimmed here, so a row holding only spaces still becomes a rule.
bool all_empty(const Row& row) {
  for (const std::string& cell : row) {
    if (!cell.empty()) return false;
  }
  return true;
}

// Which column each cell of a row is in (nothing: a column the reader does not know).
using Columns = std::vector<std::optional<RuleSheetColumn>>;

// The first row's columns when it is a header.
std::optional<Columns> header_columns(const Row& first) {
  // One non-empty cell that is not a known name means the row is not a header; it is then read as
  // a rule under the default columns. Blank cells are allowed and map to no column.
  Columns columns;
  bool named = false;
  for (const std::string& cell : first) {
    const std::optional<RuleSheetColumn> column = column_named(cell);
    if (!column && !trimmed(cell).empty()) return std::nullopt;
    named = named || column.has_value();
    columns.push_back(column);
  }
  if (!named) return std::nullopt;
  // Each known column is compared with the columns before it. For example, "find,replace,Find"
  // fails at column 3 with found "Find". Unknown columns (empty optionals) are skipped by the
  // inner loop's condition.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    for (std::size_t j = 0; j < i && columns[i]; ++j) {
      if (columns[j] == columns[i]) {
        throw RuleFileError(RuleSheetBadCell{.fault = RuleSheetFault::duplicate_column,
                                             .row = 1,
                                             .column = i + 1,
                                             .column_of = columns[i],
                                             .found = std::string(trimmed(first[i]))});
      }
    }
  }
  bool has_find = false;
  for (const auto& column : columns) has_find = has_find || column == RuleSheetColumn::find;
  // Column 0 stands for the header as a whole, since no single cell is at fault.
  if (!has_find) {
    throw RuleFileError(
        RuleSheetBadCell{.fault = RuleSheetFault::no_find_column, .row = 1, .column = 0});
  }
  return columns;
}

// Holds the row, the column number and the column kind of one cell, so that each failure raised
// through fail reports where it happened.
class CellReader {
 public:
  CellReader(std::size_t row_number, std::size_t column_number, RuleSheetColumn column)
      : bad_{.row = row_number, .column = column_number, .column_of = column} {}

  // The value is compared after trimming, so " TRUE " is yes. "是" and "否" must match exactly. Any
  // other value throws not_yes_no with the cell's untrimmed text; fail does not return, so control
  // never runs off the end.
  bool yes_no(std::string_view cell) {
    const std::string_view value = trimmed(cell);
    for (const std::string_view yes : {"true", "是", "1"}) {
      if (same_ascii_letters(value, yes)) return true;
    }
    for (const std::string_view no : {"false", "否", "0"}) {
      if (same_ascii_letters(value, no)) return false;
    }
    fail(RuleSheetFault::not_yes_no, cell);
  }

  // The same scheme as yes_no: English names in any ASCII case, Chinese names exactly, anything
  // else throws unknown_mode.
  SearchMode mode(std::string_view cell) {
    const std::string_view value = trimmed(cell);
    if (same_ascii_letters(value, "plain") || value == "普通") return SearchMode::plain;
    if (same_ascii_letters(value, "extended") || value == "扩展") return SearchMode::extended;
    if (same_ascii_letters(value, "pattern") || value == "正则") return SearchMode::pattern;
    fail(RuleSheetFault::unknown_mode, cell);
  }

  [[noreturn]] void fail(RuleSheetFault fault, std::string_view found = {}) {
    bad_.fault = fault;
    bad_.found = std::string(found);
    throw RuleFileError(bad_);
  }

 private:
  RuleSheetBadCell bad_;
};

// Text cells are not trimmed; only their line breaks change, so leading and trailing spaces in
// find, replace and comment are kept.
std::string text_cell(std::string cell) {
  unify_line_breaks(cell);
  return cell;
}

// The rule starts from Rule's defaults. Cells past the known columns are ignored. A row shorter
// than the header leaves the missing members at their defaults, and an empty yes/no or mode cell
// does the same.
Rule rule_of_row(const Row& row, std::size_t row_number, const Columns& columns) {
  Rule rule;
  std::optional<std::size_t> delete_cell;
  for (std::size_t i = 0; i < row.size() && i < columns.size(); ++i) {
    if (!columns[i]) continue;
    const std::string& cell = row[i];
    const bool empty = trimmed(cell).empty();
    CellReader reader(row_number, i + 1, *columns[i]);
    switch (*columns[i]) {
      case RuleSheetColumn::find:
        rule.find = text_cell(cell);
        break;
      case RuleSheetColumn::replace:
        rule.replace = text_cell(cell);
        break;
      case RuleSheetColumn::comment:
        rule.comment = text_cell(cell);
        break;
      case RuleSheetColumn::enabled:
        if (!empty) rule.enabled = reader.yes_no(cell);
        break;
      case RuleSheetColumn::match_case:
        if (!empty) rule.match_case = reader.yes_no(cell);
        break;
      case RuleSheetColumn::whole_word:
        if (!empty) rule.whole_word = reader.yes_no(cell);
        break;
      case RuleSheetColumn::deletes:
        if (!empty) rule.deletes = reader.yes_no(cell);
        // Records the delete cell's position so that the check after the loop can point at it.
        if (rule.deletes) delete_cell = i;
        break;
      case RuleSheetColumn::mode:
        if (!empty) rule.mode = reader.mode(cell);
        break;
    }
  }
  // The check runs only after every cell has been read, because the replace column may come after
  // the delete column in the header.
  if (rule.deletes && !rule.replace.empty()) {
    CellReader(row_number, *delete_cell + 1, RuleSheetColumn::deletes)
        .fail(RuleSheetFault::delete_with_replace);
  }
  return rule;
}

// ---- Writing

void append_cell(std::string& out, std::string_view text, char separator) {
  // A cell is quoted only when it holds the separator, a quote or a line break, and each inner
  // quote is doubled. For example, CSV a,b becomes "a,b" and a"b becomes "a""b".
  if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string_view mode_name(const std::optional<SearchMode>& mode) {
  // An empty cell means the rule has no mode of its own, which the reader turns back into "the
  // run's mode".
  if (!mode) return {};
  switch (*mode) {
    case SearchMode::plain:
      return "plain";
    case SearchMode::extended:
      return "extended";
    case SearchMode::pattern:
      return "pattern";
  }
  // Reached only for a value outside the three enumerators.
  return {};
}

void check_utf8(std::string_view text) {
  if (const std::optional<std::size_t> bad = find_invalid_utf8(text)) {
    throw RuleFileError(RuleTextNotUtf8{*bad});
  }
}

}  // namespace

// Looks only at the last four characters, so "a.CSV" is csv and "x.csvx" or a path shorter than
// four characters is nothing.
std::optional<RuleSheetFormat> rule_sheet_format_of(std::string_view path) {
  if (path.size() < 4) return std::nullopt;
  const std::string_view extension = path.substr(path.size() - 4);
  if (same_ascii_letters(extension, ".csv")) return RuleSheetFormat::csv;
  if (same_ascii_letters(extension, ".tsv")) return RuleSheetFormat::tsv;
  return std::nullopt;
}

std::string rule_file_beside_sheet(std::string_view sheet_path) {
  // Cuts the last four characters no matter what they are. The path must therefore be one that
  // rule_sheet_format_of accepted.
  return std::string(sheet_path.substr(0, sheet_path.size() - 4)) + ".json";
}

RuleSet parse_rule_sheet(std::string_view bytes, RuleSheetFormat format) {
  const std::optional<std::string> text = table_text(bytes);
  if (!text) throw RuleFileError(RuleSheetNotText{});
  const std::vector<Row> rows = cut_rows(*text, separator_of(format));
  std::size_t first_rule_row = 0;
  // Without a header the table is read as find then replace, and the first row becomes a rule like
  // any other.
  Columns columns = {RuleSheetColumn::find, RuleSheetColumn::replace};
  if (!rows.empty()) {
    if (std::optional<Columns> header = header_columns(rows.front())) {
      columns = std::move(*header);
      first_rule_row = 1;
    }
  }
  RuleSet rules;
  for (std::size_t i = first_rule_row; i < rows.size(); ++i) {
    if (all_empty(rows[i])) continue;
    // i + 1 is the row's 1-based position among the cut rows, header and blank rows included, so
    // errors name the row as the spreadsheet shows it.
    rules.push_back(rule_of_row(rows[i], i + 1, columns));
  }
  return rules;
}

RuleSet load_rule_sheet(const std::string& path, RuleSheetFormat format) {
  const std::string bytes = read_rule_file_bytes(path);
  try {
    return parse_rule_sheet(bytes, format);
  } catch (RuleFileError& e) {
    e.set_path(path);
    throw;
  }
}

std::string rule_sheet_form(const RuleSet& rules, RuleSheetFormat format) {
  const char separator = separator_of(format);
  // The byte-order mark goes first so that a spreadsheet opens the file as UTF-8.
  std::string out(kUtf8Bom);
  for (const ColumnName& name : kColumnNames) {
    // A separator goes before every name but the first; this relies on find being the first entry
    // of kColumnNames.
    if (name.column != RuleSheetColumn::find) out += separator;
    out += name.english;
  }
  out += "\r\n";
  const auto yes_no = [](bool value) { return value ? "true" : "false"; };
  for (const Rule& rule : rules) {
    // All three texts are checked before any cell of the row is written. A failure throws, and the
    // partial output is discarded.
    for (const std::string* text : {&rule.find, &rule.replace, &rule.comment}) check_utf8(*text);
    append_cell(out, rule.find, separator);
    out += separator;
    append_cell(out, rule.replace, separator);
    out += separator;
    // Yes/no and mode values never hold the separator, a quote or a line break, so they are
    // appended unquoted.
    out += yes_no(rule.enabled);
    out += separator;
    out += mode_name(rule.mode);
    out += separator;
    out += yes_no(rule.match_case);
    out += separator;
    out += yes_no(rule.whole_word);
    out += separator;
    out += yes_no(rule.deletes);
    out += separator;
    append_cell(out, rule.comment, separator);
    out += "\r\n";
  }
  return out;
}

}  // namespace quillmere
