// Reading rule files: strict UTF-8, parsing, validation, and turning elements into rules.
//
// Shared by the window's rule store and the batch tool's reader.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/rule.h"

namespace quillmere {

// Why a rule file did not load. what() is the description for the user.
class RuleFileParseError : public std::runtime_error {
 public:
  enum class Kind { not_utf8, not_json, invalid_rules };
  RuleFileParseError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Where the first byte that breaks UTF-8 sits, or nothing when all of it is valid UTF-8
// (overlong forms, surrogates and code points above U+10FFFF are invalid).
std::optional<std::size_t> first_invalid_utf8_byte(std::string_view bytes);

// The text without a leading UTF-8 byte-order mark.
std::string_view without_utf8_bom(std::string_view bytes);

// Strict UTF-8 (a leading byte-order mark is skipped), then JSON. Members keep their
// order. Throws RuleFileParseError of kind not_utf8 or not_json.
nlohmann::ordered_json parse_json_text(std::string_view bytes);

// An object with a "rules" member that is an array whose elements are all objects with
// both a "find" and a "replace" member. The values of "find" and "replace" may be of any
// JSON type here; see rule_text_of.
bool is_valid_rule_file(const nlohmann::ordered_json& document);

// The text a "find" or "replace" value stands for in a rule row: a string as itself, any
// other value as its compact JSON text (5 -> "5", null -> "null", [1, "a"] -> "[1,\"a\"]").
std::string rule_text_of(const nlohmann::ordered_json& value);

// The rules of a valid rule file, in array order, by rule_text_of.
RuleSet rules_of(const nlohmann::ordered_json& document);

// parse_json_text and is_valid_rule_file in one (kind invalid_rules with the text
// "JSON 文件格式不正确" when it parses but fails validation).
nlohmann::ordered_json parse_rule_file(std::string_view bytes);

}  // namespace quillmere
