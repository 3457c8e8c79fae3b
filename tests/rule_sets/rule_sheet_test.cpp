// Spreadsheet rule files: tables of bytes and the rules read from them (quoting, byte-order
// marks, GBK, headers), the cells refused with their places, and the written form read back.
#include "rule_sets/rule_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace quillmere {
namespace {

using enum RuleSheetFormat;

// Rows end at CR LF, LF or a lone CR, and the last row needs no line break. Quoted cells may hold
// separators, doubled quotes and line breaks, and a quoted CR LF becomes LF. Without a header, the
// first cell is the find text and the second is the replace text, and later cells are ignored. A
// row with only one cell has an empty replace, and rows whose cells are all empty give no rule.
TEST(RuleSheet, ReadsTheRulesOfATable) {
  const struct {
    const char* note;
    RuleSheetFormat format;
    std::string bytes;
    RuleSet rules;
  } cases[] = {
      {"two columns, CR LF", csv, "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"LF, a lone CR, no line break at the end",
       csv,
       "a,b\nc,d\re,f",
       {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
      {"quoted separators and doubled quotes",
       csv,
       "\"a,b\",\"say \"\"hi\"\"\"\n\"\"\"\",\"\"\n",
       {{"a,b", "say \"hi\""}, {"\"", ""}}},
      {"a quoted line break becomes LF",
       csv,
       "\"one\r\ntwo\",\"x\ny\"\r\nz,w\r\n",
       {{"one\ntwo", "x\ny"}, {"z", "w"}}},
      {"a quote inside an unquoted cell is a character", csv, "5\",6'x\n", {{"5\"", "6'x"}}},
      {"cells beyond the two columns are ignored; one cell is an empty replace",
       csv,
       "a,b,c,d\ne\n",
       {{"a", "b"}, {"e", ""}}},
      {"rows of empty cells are no rules", csv, "\r\na,b\r\n,\r\n\r\n,,\r\n", {{"a", "b"}}},
      {"spaces in texts are kept", csv, " a , b \n", {{" a ", " b "}}},
      {"UTF-8 with a byte-order mark and a Chinese header",
       csv,
       "\xEF\xBB\xBF查找,替换\r\n甲,乙\r\n",
       {{"甲", "乙"}}},
      {"GBK, with a header",
       csv,
       "\xB2\xE9\xD5\xD2,\xCC\xE6\xBB\xBB\r\n\xBC\xD7,\xD2\xD2\r\n",
       {{"甲", "乙"}}},
      {"GBK without a header", csv, "\xB7\xB1\xF3\x77,\xBC\xF2\xCC\xE5", {{"繁體", "简体"}}},
      {"TSV: tabs separate, commas do not",
       tsv,
       "a,b\tc\n\"x\ty\"\t\"z\"\"\"\n",
       {{"a,b", "c"}, {"x\ty", "z\""}}},
      {"a header in any order and case; an unnamed column is ignored",
       csv,
       "Replace,,FIND\nb,ignored,a\n",
       {{"a", "b"}}},
      {"a first row with a cell that is no column name is a rule",
       csv,
       "find,other\nx,y\n",
       {{"find", "other"}, {"x", "y"}}},
      {"every column by its Chinese name, yes/no values as 是/否",
       csv,
       "查找,替换,启用,方式,区分大小写,全词,删除,备注\n"
       "a,,否,正则,否,是,是,说明\n"
       "b,c,是,扩展,是,否,否,\n"
       "d,e,,普通,,,,\n",
       {{.find = "a",
         .replace = "",
         .enabled = false,
         .mode = SearchMode::pattern,
         .match_case = false,
         .whole_word = true,
         .deletes = true,
         .comment = "说明"},
        {.find = "b", .replace = "c", .mode = SearchMode::extended},
        {.find = "d", .replace = "e", .mode = SearchMode::plain}}},
      {"English names, values as TRUE/False and 1/0",
       csv,
       "find,replace,enabled,mode,match_case,whole_word,delete,comment\n"
       "a,b,FALSE,Pattern,0,1,false,x\n"
       "c,,True,extended,1,0,TRUE,\n",
       {{.find = "a",
         .replace = "b",
         .enabled = false,
         .mode = SearchMode::pattern,
         .match_case = false,
         .whole_word = true,
         .comment = "x"},
        {.find = "c", .replace = "", .mode = SearchMode::extended, .deletes = true}}},
      {"a header alone", tsv, "find\treplace\r\n", {}},
      {"nothing at all", csv, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // The shown rule sets, checked case by case, always hold find and replace texts exactly,
    // including leading and trailing spaces.
    EXPECT_EQ(parse_rule_sheet(c.bytes, c.format), c.rules);
  }
}

// Rows and columns are one-based and count table rows, not lines. In the first case, the quoted
// line break in row 2 means row 3 starts on the fourth line, and its second cell's quote never
// closes. Column 0 stands for the header as a whole. column_of is the meaning the header gives the
// cell's column, and found is the cell's text.
TEST(RuleSheet, RefusesACellWithItsRowAndColumn) {
  using enum RuleSheetFault;
  using enum RuleSheetColumn;
  const struct {
    const char* note;
    std::string bytes;
    RuleSheetBadCell bad;
  } cases[] = {
      {"an unclosed quote, counted in rows, not lines",
       "a,b\n\"x\ny\",z\nc,\"d\ne\n",
       {.fault = unclosed_quote, .row = 3, .column = 2}},
      {"text after a closing quote",
       "a,\"b\"c,d\n",
       {.fault = text_after_quote, .row = 1, .column = 2, .found = "c"}},
      {"a yes/no cell",
       "find,replace,启用\na,b,是\nc,d,maybe\n",
       {.fault = not_yes_no, .row = 3, .column = 3, .column_of = enabled, .found = "maybe"}},
      {"a yes/no cell of whole words",
       "whole_word,find\nyes,a\n",
       {.fault = not_yes_no, .row = 2, .column = 1, .column_of = whole_word, .found = "yes"}},
      {"a mode",
       "find,mode\na,regex\n",
       {.fault = unknown_mode, .row = 2, .column = 2, .column_of = mode, .found = "regex"}},
      {"delete beside a replace text",
       "find,replace,delete\na,b,1\n",
       {.fault = delete_with_replace, .row = 2, .column = 3, .column_of = deletes}},
      {"a column named twice",
       "find,replace,查找\n",
       {.fault = duplicate_column, .row = 1, .column = 3, .column_of = find, .found = "查找"}},
      {"a header without the find column",
       "replace,备注\na,b\n",
       {.fault = no_find_column, .row = 1, .column = 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    try {
      parse_rule_sheet(c.bytes, csv);
      ADD_FAILURE() << "no error";
    } catch (const RuleFileError& e) {
      ASSERT_TRUE(e.is<RuleSheetBadCell>()) << e.what();
      const auto& bad = std::get<RuleSheetBadCell>(e.problem());
      EXPECT_EQ(bad.fault, c.bad.fault);
      EXPECT_EQ(bad.row, c.bad.row);
      EXPECT_EQ(bad.column, c.bad.column);
      EXPECT_EQ(bad.column_of, c.bad.column_of);
      EXPECT_EQ(bad.found, c.bad.found);
    }
  }
}

TEST(RuleSheet, RefusesBytesThatAreNeitherUtf8NorGbk) {
  // An odd GBK lead byte at the end, and a byte-order mark before text that is not UTF-8.
  for (const std::string bytes : {"a,\xB2", "\xEF\xBB\xBF\xB2\xE9,x"}) {
    try {
      parse_rule_sheet(bytes, csv);
      ADD_FAILURE() << "no error";
    } catch (const RuleFileError& e) {
      EXPECT_TRUE(e.is<RuleSheetNotText>()) << e.what();
    }
  }
}

TEST(RuleSheet, TheWrittenFormReadsBackAsTheSameRules) {
  const RuleSet rules = {
      {"甲", "乙"},
      {.find = "a,b",
       .replace = "say \"hi\"",
       .enabled = false,
       .mode = SearchMode::pattern,
       .match_case = false,
       .whole_word = true,
       .comment = "两行\n备注"},
      {.find = "x\ty", .replace = "", .mode = SearchMode::plain, .deletes = true},
      {.find = "", .replace = "", .mode = SearchMode::extended},
  };
  // The written form always starts with the byte-order mark and an English header of all eight
  // columns, ends each row with CR LF, and writes yes/no values as true/false. A rule without a
  // mode gets an empty mode cell, while one set to plain writes "plain", so the two stay distinct
  // when read back. Cells holding a separator, quote or line break are quoted with their quotes
  // doubled, and a comment's LF stays inside its quotes.
  EXPECT_EQ(rule_sheet_form(RuleSet{rules[0], rules[1]}, csv),
            "\xEF\xBB\xBF"
            "find,replace,enabled,mode,match_case,whole_word,delete,comment\r\n"
            "甲,乙,true,,true,false,false,\r\n"
            "\"a,b\",\"say \"\"hi\"\"\",false,pattern,false,true,false,\"两行\n备注\"\r\n");
  // In TSV, a tab inside a text forces quotes. The empty replace of a deleting rule is an empty
  // cell.
  EXPECT_EQ(rule_sheet_form(RuleSet{rules[2]}, tsv),
            "\xEF\xBB\xBF"
            "find\treplace\tenabled\tmode\tmatch_case\twhole_word\tdelete\tcomment\r\n"
            "\"x\ty\"\t\ttrue\tplain\ttrue\tfalse\ttrue\t\r\n");
  for (const RuleSheetFormat format : {csv, tsv}) {
    // All four rules read back equal in both formats, including the rule whose find text is empty.
    EXPECT_EQ(parse_rule_sheet(rule_sheet_form(rules, format), format), rules);
  }
  // A text that is not valid UTF-8 cannot be written into a sheet, so forming the sheet throws.
  EXPECT_THROW(rule_sheet_form(RuleSet{{"a", "\xFF"}}, csv), RuleFileError);
}

TEST(RuleSheet, FormatsAndRuleFilesByName) {
  // The format comes from the extension in any case. A bare "csv" has no extension and gives
  // nullopt.
  EXPECT_EQ(rule_sheet_format_of("词表.CSV"), csv);
  EXPECT_EQ(rule_sheet_format_of("dir/a.Tsv"), tsv);
  EXPECT_EQ(rule_sheet_format_of("a.json"), std::nullopt);
  EXPECT_EQ(rule_sheet_format_of("csv"), std::nullopt);
  // The rule file beside a sheet keeps its folder and stem and takes the .json extension.
  EXPECT_EQ(rule_file_beside_sheet("dir/词表.CSV"), "dir/词表.json");
}

TEST(RuleSheet, LoadingNamesTheFileInItsErrors) {
  const testing::TempDir dir;
  const std::string path = dir.file("r.csv");
  testing::write_bytes(path, "find,mode\na,x\n");
  try {
    // load_rule_sheet reads the file and attaches its path to errors from the table.
    load_rule_sheet(path, csv);
    ADD_FAILURE() << "no error";
  } catch (const RuleFileError& e) {
    EXPECT_TRUE(e.is<RuleSheetBadCell>());
    EXPECT_EQ(e.path(), path);
  }
  // The same path rewritten with a valid table then loads.
  testing::write_bytes(path, "a,b\n");
  EXPECT_EQ(load_rule_sheet(path, csv), (RuleSet{{"a", "b"}}));
}

}  // namespace
}  // namespace quillmere
