// Fuzz target: the rule-file writers on rules of any bytes and any members. Rules of UTF-8
// texts are written in forms that read back as the same rules; any other text is refused
// with RuleFileError (RuleTextNotUtf8).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz_check.h"
#include "rule_sets/rule_document.h"
#include "rule_sets/rule_file_forms.h"
#include "text/utf8_check.h"

namespace {

using quillmere::RuleFileStrictness;

// The input cut at NUL bytes: find, replace, members, find, replace, members, ...
std::vector<std::string> fields_of(std::string_view bytes) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = bytes.find('\0', start);
    fields.emplace_back(bytes.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

bool printable_ascii(std::string_view text) {
  for (const char c : text) {
    if (!((c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n')) return false;
  }
  return true;
}

template <typename Write>
bool refused(Write write) {
  try {
    write();
  } catch (const quillmere::RuleFileError& e) {
    FUZZ_REQUIRE(e.is<quillmere::RuleTextNotUtf8>());
    return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > quillmere::fuzz::kMaxInput) return 0;
  const std::vector<std::string> fields = fields_of({reinterpret_cast<const char*>(data), size});
  quillmere::RuleSet rules;
  bool all_utf8 = true;
  for (std::size_t i = 0; i < fields.size(); i += 3) {
    quillmere::Rule rule{fields[i], i + 1 < fields.size() ? fields[i + 1] : std::string()};
    // The members field: its first byte's bits set the known members, the rest is the
    // comment and, when it is UTF-8, the value of an unknown member too.
    const std::string members = i + 2 < fields.size() ? fields[i + 2] : std::string();
    const unsigned bits = members.empty() ? 0 : static_cast<unsigned char>(members[0]);
    rule.enabled = (bits & 1) == 0;
    if ((bits >> 1 & 3) != 0) rule.mode = static_cast<quillmere::SearchMode>((bits >> 1 & 3) - 1);
    rule.match_case = (bits & 8) == 0;
    rule.whole_word = (bits & 16) != 0;
    rule.deletes = (bits & 32) != 0;
    if (rule.deletes) rule.replace.clear();  // a delete rule's replace text is empty
    if (!members.empty()) rule.comment = members.substr(1);
    if ((bits & 64) != 0 && quillmere::is_strict_utf8(rule.comment)) {
      rule.unknown_members.push_back({"x" + rule.comment, nlohmann::json(rule.comment).dump()});
      if ((bits & 128) != 0) rule.unknown_members.push_back({"n", "[1,{\"a\":null}]"});
    }
    // A find field of one byte below 10 makes a conversion rule (that byte's conversion),
    // which keeps only "enabled", "comment" and the unknown members.
    if (fields[i].size() == 1 && static_cast<unsigned char>(fields[i][0]) < 10) {
      rule.convert = quillmere::kChineseConversions[static_cast<unsigned char>(fields[i][0])];
      rule.find.clear();
      rule.replace.clear();
      rule.mode.reset();
      rule.match_case = true;
      rule.whole_word = false;
      rule.deletes = false;
    }
    all_utf8 = all_utf8 && quillmere::is_strict_utf8(rule.find) &&
               quillmere::is_strict_utf8(rule.replace) && quillmere::is_strict_utf8(rule.comment);
    rules.push_back(std::move(rule));
  }

  // The record names one path; any field will do.
  const std::string& path = fields.front();
  if (quillmere::is_strict_utf8(path)) {
    const std::string record = quillmere::last_import_record_form(path);
    FUZZ_REQUIRE(printable_ascii(record));
    const nlohmann::json json = nlohmann::json::parse(record);
    FUZZ_REQUIRE(json.is_object() && json.size() == 1);
    FUZZ_REQUIRE(json.at("last_imported_rule_file").get<std::string>() == path);
  } else {
    FUZZ_REQUIRE(refused([&] { quillmere::last_import_record_form(path); }));
  }

  if (!all_utf8) {
    FUZZ_REQUIRE(refused([&] { quillmere::full_form(rules); }));
    const quillmere::RuleDocument document(rules);
    FUZZ_REQUIRE(refused([&] { quillmere::add_merge_form(document); }));
    FUZZ_REQUIRE(refused([&] { quillmere::delete_form(document); }));
    return 0;
  }

  const std::string full = quillmere::full_form(rules);
  FUZZ_REQUIRE(quillmere::parse_rule_file(full, RuleFileStrictness::text_rules).rules() == rules);

  quillmere::RuleDocument document(rules);
  FUZZ_REQUIRE(document.rule_count() == rules.size() && document.rules() == rules);
  for (const quillmere::Rule& rule : rules) FUZZ_REQUIRE(document.holds_exactly(rule));
  FUZZ_REQUIRE(quillmere::add_merge_form(document) == full);

  const std::string deleted = quillmere::delete_form(document);
  FUZZ_REQUIRE(printable_ascii(deleted));
  FUZZ_REQUIRE(quillmere::parse_rule_file(deleted, RuleFileStrictness::text_rules).rules() == rules);

  // Appending and erasing edit the array as the rule commands do.
  const quillmere::Rule extra{rules.back().find, rules.front().find};
  document.append_rule(extra);
  FUZZ_REQUIRE(document.rule_at(rules.size()) == extra);
  document.erase_rule(0);
  quillmere::RuleSet expected(rules.begin() + 1, rules.end());
  expected.push_back(extra);
  FUZZ_REQUIRE(document.rules() == expected);
  FUZZ_REQUIRE(quillmere::add_merge_form(document) == quillmere::full_form(expected));
  return 0;
}
