// Reading rule files: strict UTF-8, parsing, validation, and turning elements into rules.
#include "rule_sets/rule_file_parsing.h"

#include "rule_sets/utf8_text.h"

namespace quillmere {

using nlohmann::ordered_json;

std::optional<std::size_t> first_invalid_utf8_byte(std::string_view bytes) {
  // Walks one code point at a time with decode_utf8_at, advancing by each decoded length. The
  // offset returned is 0-based and points at the first byte where decoding failed.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::optional<Utf8CodePoint> cp = decode_utf8_at(bytes, at);
    if (!cp) return at;
    at += cp->length;
  }
  return std::nullopt;
}

std::string_view without_utf8_bom(std::string_view bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // Only a mark at the very start is removed; one further in stays and is checked as ordinary
  // text.
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  return bytes;
}

ordered_json parse_json_text(std::string_view bytes) {
  bytes = without_utf8_bom(bytes);
  // The UTF-8 check runs before the JSON parser so that bad bytes get their own kind. The byte
  // number in the message is 1-based and counts from after any byte-order mark.
  if (const std::optional<std::size_t> at = first_invalid_utf8_byte(bytes)) {
    throw RuleFileParseError(RuleFileParseError::Kind::not_utf8,
                             "不是有效的 UTF-8 文本（第 " + std::to_string(*at + 1) + " 字节）");
  }
  try {
    return ordered_json::parse(bytes);
  } catch (const ordered_json::exception& e) {
    throw RuleFileParseError(RuleFileParseError::Kind::not_json, e.what());
  }
}

bool is_valid_rule_file(const ordered_json& document) {
  if (!document.is_object()) return false;
  const auto rules = document.find("rules");
  if (rules == document.end() || !rules->is_array()) return false;
  for (const ordered_json& element : *rules) {
    if (!element.is_object() || !element.contains("find") || !element.contains("replace"))
      return false;
  }
  return true;
}

std::string rule_text_of(const ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

RuleSet rules_of(const ordered_json& document) {
  RuleSet rules;
  // at() throws when "rules" is missing, so the document must already have passed
  // is_valid_rule_file.
  for (const ordered_json& element : document.at("rules")) {
    rules.push_back({rule_text_of(element.at("find")), rule_text_of(element.at("replace"))});
  }
  return rules;
}

ordered_json parse_rule_file(std::string_view bytes) {
  ordered_json document = parse_json_text(bytes);
  // The document comes back whole, so members beside "rules" and extra members of the rule objects
  // are kept in their order.
  if (!is_valid_rule_file(document)) {
    throw RuleFileParseError(RuleFileParseError::Kind::invalid_rules, "JSON 文件格式不正确");
  }
  return document;
}

}  // namespace quillmere
