// A rule file's JSON document: parsing, checking its shape, reading and editing its rules,
// and writing its indented text. The one place where rule files meet the JSON library.
#include "rule_sets/rule_document.h"

#include <nlohmann/json.hpp>

#include "rule_sets/json_nesting.h"
#include "text/utf8_bom.h"
#include "text/utf8_check.h"

namespace quillmere {

using nlohmann::ordered_json;

struct RuleDocument::Json {
  ordered_json document;

  ordered_json& rules() { return document["rules"]; }
  const ordered_json& rules() const { return document.at("rules"); }
};

namespace {

using Kind = RuleFileError::Kind;

bool has_rules_array(const ordered_json& document) {
  if (!document.is_object()) return false;
  const auto rules = document.find("rules");
  return rules != document.end() && rules->is_array();
}

bool is_rule_object(const ordered_json& element) {
  return element.is_object() && element.contains("find") && element.contains("replace");
}

bool holds_texts(const ordered_json& element) {
  return element["find"].is_string() && element["replace"].is_string();
}

void check_shape(const ordered_json& document, RuleFileStrictness strictness) {
  if (!has_rules_array(document)) throw RuleFileError(Kind::not_rule_file, {});
  if (strictness == RuleFileStrictness::rules_array) return;
  const ordered_json& rules = document["rules"];
  for (const ordered_json& element : rules) {
    if (!is_rule_object(element)) throw RuleFileError(Kind::not_rule_file, {});
  }
  if (strictness == RuleFileStrictness::rule_objects) return;
  for (const ordered_json& element : rules) {
    if (!holds_texts(element)) throw RuleFileError(Kind::rule_not_text, {});
  }
}

std::string rule_text_of(const ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

ordered_json rule_object(const Rule& rule) {
  ordered_json element = ordered_json::object();
  element["find"] = rule.find;
  element["replace"] = rule.replace;
  return element;
}

void append_value(std::string& out, const ordered_json& value, int depth, JsonEscaping escaping) {
  if (value.is_object()) {
    if (value.empty()) {
      out += "{}";
      return;
    }
    out += '{';
    std::size_t left = value.size();
    for (const auto& member : value.items()) {
      append_json_new_line(out, depth + 1);
      append_json_string(out, member.key(), escaping);
      out += ": ";
      append_value(out, member.value(), depth + 1, escaping);
      if (--left > 0) out += ',';
    }
    append_json_new_line(out, depth);
    out += '}';
  } else if (value.is_array()) {
    if (value.empty()) {
      out += "[]";
      return;
    }
    out += '[';
    std::size_t left = value.size();
    for (const ordered_json& element : value) {
      append_json_new_line(out, depth + 1);
      append_value(out, element, depth + 1, escaping);
      if (--left > 0) out += ',';
    }
    append_json_new_line(out, depth);
    out += ']';
  } else if (value.is_string()) {
    append_json_string(out, value.get_ref<const std::string&>(), escaping);
  } else {
    out += value.dump();  // numbers, true, false, null: no characters to escape
  }
}

}  // namespace

RuleDocument::RuleDocument(const RuleSet& rules) : json_(std::make_unique<Json>()) {
  ordered_json array = ordered_json::array();
  for (const Rule& rule : rules) array.push_back(rule_object(rule));
  json_->document = ordered_json::object();
  json_->document["rules"] = std::move(array);
}

RuleDocument::RuleDocument(std::unique_ptr<Json> json) noexcept : json_(std::move(json)) {}
RuleDocument::~RuleDocument() = default;
RuleDocument::RuleDocument(RuleDocument&&) noexcept = default;
RuleDocument& RuleDocument::operator=(RuleDocument&&) noexcept = default;

std::size_t RuleDocument::rule_count() const noexcept {
  return json_->rules().size();
}

std::optional<Rule> RuleDocument::rule_at(std::size_t index) const {
  const ordered_json& rules = json_->rules();
  if (index >= rules.size() || !is_rule_object(rules[index])) return std::nullopt;
  const ordered_json& element = rules[index];
  return Rule{rule_text_of(element["find"]), rule_text_of(element["replace"])};
}

RuleSet RuleDocument::rules() const {
  RuleSet rules;
  for (std::size_t i = 0; i < rule_count(); ++i) {
    if (std::optional<Rule> rule = rule_at(i)) rules.push_back(std::move(*rule));
  }
  return rules;
}

bool RuleDocument::holds_exactly(const Rule& rule) const noexcept {
  for (const ordered_json& element : json_->rules()) {
    if (!element.is_object() || element.size() != 2) continue;
    const auto find = element.find("find");
    const auto replace = element.find("replace");
    if (find != element.end() && replace != element.end() && find->is_string() &&
        replace->is_string() && find->get_ref<const std::string&>() == rule.find &&
        replace->get_ref<const std::string&>() == rule.replace)
      return true;
  }
  return false;
}

void RuleDocument::append_rule(const Rule& rule) {
  json_->rules().push_back(rule_object(rule));
}

void RuleDocument::insert_rule(std::size_t index, const Rule& rule) {
  ordered_json& rules = json_->rules();
  if (index >= rules.size()) {
    rules.push_back(rule_object(rule));
  } else {
    rules.insert(rules.begin() + static_cast<std::ptrdiff_t>(index), rule_object(rule));
  }
}

void RuleDocument::erase_rule(std::size_t index) {
  json_->rules().erase(index);
}

std::string RuleDocument::indented_text(JsonEscaping escaping) const {
  std::string out;
  append_value(out, json_->document, 0, escaping);
  return out;
}

RuleDocument parse_rule_file(std::string_view bytes, RuleFileStrictness strictness) {
  bytes = skip_utf8_bom(bytes);
  if (const std::optional<std::size_t> at = find_invalid_utf8(bytes)) {
    throw RuleFileError(Kind::not_utf8, {}, *at);
  }
  if (const std::optional<std::size_t> at = first_byte_past_nesting_limit(bytes)) {
    throw RuleFileError(Kind::too_deeply_nested, {}, *at, kJsonNestingLimit);
  }
  auto json = std::make_unique<RuleDocument::Json>();
  try {
    json->document = ordered_json::parse(bytes);
  } catch (const ordered_json::exception& e) {
    throw RuleFileError(Kind::not_json, e.what());
  }
  check_shape(json->document, strictness);
  return RuleDocument(std::move(json));
}

}  // namespace quillmere
