// Fuzz target: the spreadsheet rule-file reader as CSV and as TSV, and the table written
// from what it read. A refusal names a cell within the table; the written table reads back
// as the same rules and, written again, gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "rule_sets/rule_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > quillmere::fuzz::kMaxInput) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const quillmere::RuleSheetFormat format :
       {quillmere::RuleSheetFormat::csv, quillmere::RuleSheetFormat::tsv}) {
    quillmere::RuleSet rules;
    try {
      rules = quillmere::parse_rule_sheet(bytes, format);
    } catch (const quillmere::RuleFileError& e) {
      if (const auto* bad = std::get_if<quillmere::RuleSheetBadCell>(&e.problem())) {
        // Rows and columns count from 1; only a header without a find column has none.
        FUZZ_REQUIRE(bad->row >= 1 && bad->row <= size + 1);
        FUZZ_REQUIRE((bad->column == 0) ==
                     (bad->fault == quillmere::RuleSheetFault::no_find_column));
        FUZZ_REQUIRE(bad->column <= size + 1);
      } else {
        FUZZ_REQUIRE(e.is<quillmere::RuleSheetNotText>());
      }
      continue;
    }
    for (const quillmere::Rule& rule : rules) {
      FUZZ_REQUIRE(rule.find.find('\r') == std::string::npos);  // line breaks are LF
      FUZZ_REQUIRE(!rule.deletes || rule.replace.empty());
    }
    const std::string written = quillmere::rule_sheet_form(rules, format);
    quillmere::RuleSet again;
    try {
      again = quillmere::parse_rule_sheet(written, format);
    } catch (const quillmere::RuleFileError&) {
      quillmere::fuzz::property_broken("a written table does not load", __FILE__, __LINE__);
    }
    FUZZ_REQUIRE(again == rules);
    FUZZ_REQUIRE(quillmere::rule_sheet_form(again, format) == written);
  }
  return 0;
}
