// A rule file's JSON document: parsing, checking its shape, reading and editing its rules,
// and writing its indented text. The one place where rule files meet the JSON library.
#include "rule_sets/rule_document.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "rule_sets/json_nesting.h"
#include "text/text_place.h"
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

bool has_rules_array(const ordered_json& document) {
  if (!document.is_object()) return false;
  const auto rules = document.find("rules");
  return rules != document.end() && rules->is_array();
}

// A conversion rule's object: one with a "convert" member (and no find or replace text).
bool is_conversion_object(const ordered_json& element) {
  return element.is_object() && element.contains("convert");
}

bool is_rule_object(const ordered_json& element) {
  return is_conversion_object(element) ||
         (element.is_object() && element.contains("find") && element.contains("replace"));
}

bool holds_texts(const ordered_json& element) {
  if (is_conversion_object(element)) return true;
  return element["find"].is_string() && element["replace"].is_string();
}

std::string rule_text_of(const ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// The members of a rule's object that the program knows, in the order they are written.
constexpr std::string_view kKnownMembers[] = {"find",       "replace", "convert",
                                              "enabled",    "mode",    "match_case",
                                              "whole_word", "delete",  "comment"};

// The members a conversion rule may have beside "convert".
bool fits_conversion(std::string_view name) {
  return name == "convert" || name == "enabled" || name == "comment";
}

bool is_known_member(std::string_view name) {
  return std::find(std::begin(kKnownMembers), std::end(kKnownMembers), name) !=
         std::end(kKnownMembers);
}

constexpr std::pair<std::string_view, SearchMode> kModeNames[] = {
    {"plain", SearchMode::plain},
    {"extended", SearchMode::extended},
    {"pattern", SearchMode::pattern}};

std::string_view mode_name(SearchMode mode) {
  for (const auto& [name, value] : kModeNames) {
    if (value == mode) return name;
  }
  return {};
}

// A rule object (is_rule_object) as a rule, or what is wrong with one of its members (the
// problem's rule_index is left for the caller).
std::variant<Rule, RuleFileBadMember> read_rule(const ordered_json& element) {
  const bool conversion = is_conversion_object(element);
  Rule rule;
  if (!conversion) rule = Rule{rule_text_of(element["find"]), rule_text_of(element["replace"])};
  for (const auto& member : element.items()) {
    const std::string& name = member.key();
    const ordered_json& value = member.value();
    if (!is_known_member(name)) {
      rule.unknown_members.push_back({name, value.dump()});
      continue;
    }
    if (conversion && !fits_conversion(name)) {
      return RuleFileBadMember{.rule_index = 0, .member = name, .beside_convert = true};
    }
    if (name == "find" || name == "replace") continue;
    const auto flag = [&](bool& field) {
      if (!value.is_boolean()) return false;
      field = value.get<bool>();
      return true;
    };
    bool fits = true;
    if (name == "enabled") {
      fits = flag(rule.enabled);
    } else if (name == "match_case") {
      fits = flag(rule.match_case);
    } else if (name == "whole_word") {
      fits = flag(rule.whole_word);
    } else if (name == "delete") {
      fits = flag(rule.deletes);
    } else if (name == "comment") {
      fits = value.is_string();
      if (fits) rule.comment = value.get<std::string>();
    } else if (name == "convert") {
      fits = value.is_string() && conversion_named(value.get_ref<const std::string&>());
      if (fits) rule.convert = conversion_named(value.get_ref<const std::string&>());
    } else if (name == "mode") {
      fits = false;
      for (const auto& [mode_text, mode] : kModeNames) {
        if (value.is_string() && value.get_ref<const std::string&>() == mode_text) {
          rule.mode = mode;
          fits = true;
        }
      }
    }
    if (!fits) return RuleFileBadMember{.rule_index = 0, .member = name};
  }
  if (rule.deletes && !rule.replace.empty()) {
    return RuleFileBadMember{.rule_index = 0, .member = "delete", .delete_with_replace = true};
  }
  return rule;
}

[[noreturn]] void throw_shape(RuleFileShape shape, std::size_t index = 0,
                              RuleMember member = RuleMember::find) {
  throw RuleFileError(RuleFileWrongShape{shape, index, member});
}

void check_shape(const ordered_json& document, RuleFileStrictness strictness) {
  using Shape = RuleFileShape;
  if (!has_rules_array(document)) {
    throw_shape(!document.is_object()         ? Shape::not_object
                : !document.contains("rules") ? Shape::no_rules
                                              : Shape::rules_not_array);
  }
  if (strictness == RuleFileStrictness::rules_array) return;
  const ordered_json& rules = document["rules"];
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const ordered_json& element = rules[i];
    if (!element.is_object()) throw_shape(Shape::rule_not_object, i);
    if (!is_rule_object(element)) {
      throw_shape(Shape::rule_missing_member, i,
                  element.contains("find") ? RuleMember::replace : RuleMember::find);
    }
    std::variant<Rule, RuleFileBadMember> read = read_rule(element);
    if (auto* problem = std::get_if<RuleFileBadMember>(&read)) {
      problem->rule_index = i;
      throw RuleFileError(std::move(*problem));
    }
  }
  if (strictness == RuleFileStrictness::rule_objects) return;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (holds_texts(rules[i])) continue;
    throw_shape(Shape::member_not_text, i,
                rules[i]["find"].is_string() ? RuleMember::replace : RuleMember::find);
  }
}

// The place of the byte at `offset` of the text, with its line and column.
RuleFilePlace place_in(std::string_view bytes, std::size_t offset) {
  const TextPlace place = text_place(bytes, offset);
  return RuleFilePlace{offset, place.line, place.column};
}

bool has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// A character that can be part of a bare word or a number.
bool is_word_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
         c == '+' || c == '-';
}

// Where the word or number ending right before `end` starts.
std::size_t word_start(std::string_view bytes, std::size_t end) {
  while (end > 0 && is_word_byte(bytes[end - 1])) --end;
  return end;
}

// Where the whole token ending right before `end` starts: a string back to its opening
// quote, a word or number back to its first character, else the one character.
std::size_t token_start(std::string_view bytes, std::size_t end) {
  if (end == 0) return 0;
  if (bytes[end - 1] == '"') {
    for (std::size_t i = end - 1; i-- > 0;) {
      if (bytes[i] != '"') continue;
      std::size_t backslashes = 0;
      while (backslashes < i && bytes[i - 1 - backslashes] == '\\') ++backslashes;
      if (backslashes % 2 == 0) return i;
    }
    return 0;
  }
  if (is_word_byte(bytes[end - 1])) return word_start(bytes, end);
  return end - 1;
}

// The end of the character that starts at `at`.
std::size_t character_end(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size()) return bytes.size();
  std::size_t end = at + 1;
  while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
  return end;
}

// A found text as a person can read it on one line: a control character as U+XXXX.
std::string readable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    static const char kHex[] = "0123456789ABCDEF";
    out += "U+00";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

// A text that is not JSON, in the parser's own terms turned into data: what is wrong,
// where and with what. `position` is the parser's count of the bytes it read, the one it
// stopped on included; its message is made from a fixed set of texts.
RuleFileError syntax_error(std::string_view bytes, const std::string& message,
                           std::size_t position) {
  using Syntax = JsonSyntax;
  using Expected = JsonExpected;
  Syntax syntax = Syntax::other;
  const std::size_t stopped = std::min(position > 0 ? position - 1 : 0, bytes.size());
  std::size_t offset = stopped;
  std::string_view found;
  if (has(message, "invalid BOM")) {  // a text that starts with a character like U+FF5B
    syntax = Syntax::invalid_literal;
    offset = 0;
    found = bytes.substr(0, character_end(bytes, 0));
  } else if (has(message, "; last read: '")) {  // the lexer's error, where it stopped
    if (has(message, "invalid string: control character")) {
      syntax = Syntax::control_character;
    } else if (has(message, "invalid string: forbidden character after backslash")) {
      syntax = Syntax::invalid_escape;
      found = bytes.substr(stopped, character_end(bytes, stopped) - stopped);
    } else if (has(message, "invalid string: '\\u' must be followed by 4 hex digits")) {
      syntax = Syntax::invalid_unicode_escape;
    } else if (has(message, "invalid string: surrogate")) {
      syntax = Syntax::lone_surrogate;
    } else if (has(message, "invalid string: missing closing quote")) {
      syntax = Syntax::unterminated_string;
    } else if (has(message, "invalid number") || has(message, "invalid literal")) {
      syntax = has(message, "invalid number") ? Syntax::invalid_number : Syntax::invalid_literal;
      offset = word_start(bytes, stopped);
      found = bytes.substr(offset, character_end(bytes, stopped) - offset);
    }
  } else if (has(message, "unexpected end of input")) {
    syntax = bytes.find_first_not_of(" \t\r\n") == std::string_view::npos ? Syntax::empty
                                                                          : Syntax::unexpected_end;
    offset = bytes.size();
  } else if (has(message, "unexpected ")) {  // a whole token where it cannot stand
    syntax = has(message, "; expected end of input") ? Syntax::trailing_content
                                                     : Syntax::unexpected_token;
    const std::size_t end = std::min(position, bytes.size());
    offset = token_start(bytes, end);
    found = bytes.substr(offset, end - offset);
  }
  Expected expected = Expected::nothing;
  if (syntax == Syntax::unexpected_token || syntax == Syntax::unexpected_end) {
    if (has(message, "; expected '[', '{', or a literal")) expected = Expected::value;
    if (has(message, "; expected string literal")) expected = Expected::member_name;
    if (has(message, "; expected ':'")) expected = Expected::colon;
    if (has(message, "; expected ']'")) expected = Expected::array_continuation;
    if (has(message, "; expected '}'")) expected = Expected::object_continuation;
  }
  return RuleFileError(RuleFileNotJson{syntax, readable(found), expected, place_in(bytes, offset)},
                       message);
}

// A number too large for the parser (it gives no place for it): the number as written.
RuleFileError number_error(const std::string& message) {
  const std::size_t open = message.find("number overflow parsing '");
  const std::size_t from = open == std::string::npos ? open : open + 25;
  const std::size_t to = message.rfind('\'');
  const bool overflow = from != std::string::npos && to != std::string::npos && to > from;
  RuleFileNotJson problem;
  problem.syntax = overflow ? JsonSyntax::number_too_large : JsonSyntax::other;
  if (overflow) problem.found = readable(std::string_view(message).substr(from, to - from));
  return RuleFileError(std::move(problem), message);
}

// A rule's object: "find" and "replace" (a conversion rule: "convert"), then each known
// member that differs from its default, then the unknown members in their order (one whose name is
// a known member's is left out: the rule's own field says it).
ordered_json rule_object(const Rule& rule) {
  ordered_json element = ordered_json::object();
  if (rule.convert) {
    element["convert"] = std::string(conversion_name(*rule.convert));
  } else {
    element["find"] = rule.find;
    element["replace"] = rule.replace;
  }
  if (!rule.enabled) element["enabled"] = false;
  if (rule.mode) element["mode"] = std::string(mode_name(*rule.mode));
  if (!rule.match_case) element["match_case"] = false;
  if (rule.whole_word) element["whole_word"] = true;
  if (rule.deletes) element["delete"] = true;
  if (!rule.comment.empty()) element["comment"] = rule.comment;
  for (const UnknownRuleMember& member : rule.unknown_members) {
    if (is_known_member(member.name) || element.contains(member.name)) continue;
    if (const std::optional<std::size_t> at = find_invalid_utf8(member.json)) {
      throw RuleFileError(RuleTextNotUtf8{*at});
    }
    element[member.name] = ordered_json::parse(member.json);
  }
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
  std::variant<Rule, RuleFileBadMember> read = read_rule(rules[index]);
  if (Rule* rule = std::get_if<Rule>(&read)) return std::move(*rule);
  return std::nullopt;
}

RuleSet RuleDocument::rules() const {
  RuleSet rules;
  for (std::size_t i = 0; i < rule_count(); ++i) {
    if (std::optional<Rule> rule = rule_at(i)) rules.push_back(std::move(*rule));
  }
  return rules;
}

bool RuleDocument::holds_exactly(const Rule& rule) const {
  for (const ordered_json& element : json_->rules()) {
    if (!is_rule_object(element) || !holds_texts(element)) continue;
    const std::variant<Rule, RuleFileBadMember> read = read_rule(element);
    if (const Rule* held = std::get_if<Rule>(&read); held && *held == rule) return true;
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
    throw RuleFileError(RuleFileNotUtf8{place_in(bytes, *at)});
  }
  if (const std::optional<std::size_t> at = first_byte_past_nesting_limit(bytes)) {
    throw RuleFileError(RuleFileTooDeeplyNested{place_in(bytes, *at), kJsonNestingLimit});
  }
  auto json = std::make_unique<RuleDocument::Json>();
  try {
    json->document = ordered_json::parse(bytes);
  } catch (const ordered_json::parse_error& e) {
    throw syntax_error(bytes, e.what(), e.byte);
  } catch (const ordered_json::exception& e) {
    throw number_error(e.what());
  }
  check_shape(json->document, strictness);
  return RuleDocument(std::move(json));
}

}  // namespace quillmere
