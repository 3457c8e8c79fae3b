// Fuzz target: the rule-file writers on rules of any bytes. Rules of UTF-8 texts are written
// in forms that read back as the same rules; any other text is refused with RuleFileError
// (RuleTextNotUtf8).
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

// The input cut at NUL bytes: find, replace, find, replace, ...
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
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    rules.push_back({fields[i], i + 1 < fields.size() ? fields[i + 1] : std::string()});
    all_utf8 = all_utf8 && quillmere::is_strict_utf8(rules.back().find) &&
               quillmere::is_strict_utf8(rules.back().replace);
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
  const quillmere::Rule extra{fields.back(), fields.front()};
  document.append_rule(extra);
  FUZZ_REQUIRE(document.rule_at(rules.size()) == extra);
  document.erase_rule(0);
  quillmere::RuleSet expected(rules.begin() + 1, rules.end());
  expected.push_back(extra);
  FUZZ_REQUIRE(document.rules() == expected);
  FUZZ_REQUIRE(quillmere::add_merge_form(document) == quillmere::full_form(expected));
  return 0;
}
