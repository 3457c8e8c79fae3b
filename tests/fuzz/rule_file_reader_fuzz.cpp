// Fuzz target: the rule-file reader at each strictness, and the forms written from what it
// read. Every form reads back as the same rules (every member, known or not) and, written
// again, gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "rule_sets/rule_document.h"
#include "rule_sets/rule_file_forms.h"

namespace {

using quillmere::RuleDocument;
using quillmere::RuleFileStrictness;

// A place within the text (an offset at the end stands for the end of the text).
void check_place(std::string_view bytes, const quillmere::RuleFilePlace& at) {
  FUZZ_REQUIRE(at.line >= 1 && at.column >= 1);
  FUZZ_REQUIRE(at.byte_offset <= bytes.size());
}

// A text that is refused is refused with words for it: every JSON error has a kind of its
// own, and every error with a place lies within the text. Reading bytes that were handed
// in, nothing else can go wrong.
void check_refusal(std::string_view bytes, const quillmere::RuleFileError& e) {
  using quillmere::JsonSyntax;
  bytes = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
  if (const auto* not_json = std::get_if<quillmere::RuleFileNotJson>(&e.problem())) {
    FUZZ_REQUIRE(not_json->syntax != JsonSyntax::other);
    FUZZ_REQUIRE(not_json->at.has_value() == (not_json->syntax != JsonSyntax::number_too_large));
    if (not_json->at) check_place(bytes, *not_json->at);
  } else if (const auto* not_utf8 = std::get_if<quillmere::RuleFileNotUtf8>(&e.problem())) {
    check_place(bytes, not_utf8->at);
  } else if (const auto* deep = std::get_if<quillmere::RuleFileTooDeeplyNested>(&e.problem())) {
    check_place(bytes, deep->at);
  } else if (const auto* bad = std::get_if<quillmere::RuleFileBadMember>(&e.problem())) {
    // A member of the wrong type or value is one the program knows; so is one beside a
    // conversion rule's "convert", which may have only "enabled" and "comment".
    const std::string_view member = bad->member;
    const bool typed = member == "enabled" || member == "mode" || member == "match_case" ||
                       member == "whole_word" || member == "delete" || member == "comment" ||
                       member == "convert";
    if (bad->beside_convert) {
      FUZZ_REQUIRE(member == "find" || member == "replace" || member == "mode" ||
                   member == "match_case" || member == "whole_word" || member == "delete");
    } else {
      FUZZ_REQUIRE(typed);
    }
    if (bad->delete_with_replace) FUZZ_REQUIRE(member == "delete");
  } else {
    FUZZ_REQUIRE(e.is<quillmere::RuleFileWrongShape>());
  }
}

std::optional<RuleDocument> parsed(std::string_view bytes, RuleFileStrictness strictness) {
  try {
    return quillmere::parse_rule_file(bytes, strictness);
  } catch (const quillmere::RuleFileError& e) {
    check_refusal(bytes, e);
    return std::nullopt;
  }
}

// A form the writers produced: it must load at the strictness it was read at.
RuleDocument reread(const std::string& written, RuleFileStrictness strictness) {
  std::optional<RuleDocument> document = parsed(written, strictness);
  if (!document) quillmere::fuzz::property_broken("a written form does not load", __FILE__, __LINE__);
  return std::move(*document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > quillmere::fuzz::kMaxInput) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const RuleFileStrictness strictness :
       {RuleFileStrictness::rules_array, RuleFileStrictness::rule_objects,
        RuleFileStrictness::text_rules}) {
    std::optional<RuleDocument> document = parsed(bytes, strictness);
    if (!document) continue;
    const quillmere::RuleSet rules = document->rules();
    if (strictness != RuleFileStrictness::rules_array) FUZZ_REQUIRE(rules.size() == document->rule_count());

    const std::string full = quillmere::full_form(rules);
    const RuleDocument full_again = reread(full, RuleFileStrictness::text_rules);
    FUZZ_REQUIRE(full_again.rules() == rules);
    FUZZ_REQUIRE(quillmere::full_form(full_again.rules()) == full);

    const std::string merged = quillmere::add_merge_form(*document);
    const RuleDocument merged_again = reread(merged, strictness);
    FUZZ_REQUIRE(merged_again.rule_count() == document->rule_count());
    FUZZ_REQUIRE(merged_again.rules() == rules);
    FUZZ_REQUIRE(quillmere::add_merge_form(merged_again) == merged);

    const std::string deleted = quillmere::delete_form(*document);
    const RuleDocument deleted_again = reread(deleted, strictness);
    FUZZ_REQUIRE(deleted_again.rule_count() == document->rule_count());
    FUZZ_REQUIRE(deleted_again.rules() == rules);
    FUZZ_REQUIRE(quillmere::delete_form(deleted_again) == deleted);
    for (const char c : deleted) FUZZ_REQUIRE((c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n');
  }
  return 0;
}
