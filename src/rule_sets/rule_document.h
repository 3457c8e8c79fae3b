// A rule file's JSON document: parsing it at a strictness, its rules, edits to its "rules"
// array, and its indented text.
//
// The JSON library stays behind this class: nothing outside rule_sets sees it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/rule.h"
#include "rule_sets/json_text.h"
#include "rule_sets/rule_file_errors.h"

namespace quillmere {

// How much of a rule file's shape a document must have to load. Each level asks for
// everything the one before it does.
enum class RuleFileStrictness {
  // An object whose "rules" member is an array; its elements may be anything (the rule
  // commands edit such a file).
  rules_array,
  // Every element an object with both a "find" and a "replace" member, of any JSON type
  // (a value that is not a string stands for its compact JSON text), whose known members
  // fit: "enabled", "match_case", "whole_word" and "delete" true or false, "mode" one of
  // "plain", "extended" and "pattern", "comment" a string, and no "delete": true beside a
  // replace text that is not empty; or a conversion rule: an object with a "convert"
  // member, one of the names of chinese_conversion.h, and of the known members only
  // "enabled" and "comment" beside it. Other members are kept as they are.
  rule_objects,
  // Every "find" and "replace" a JSON string.
  text_rules,
};

// A moved-from document may only be assigned to or destroyed.
class RuleDocument {
 public:
  // {"rules": [{"find": ..., "replace": ..., ...}, ...]} with the rules in order (each
  // written as append_rule writes it).
  explicit RuleDocument(const RuleSet& rules);
  ~RuleDocument();
  RuleDocument(RuleDocument&&) noexcept;
  RuleDocument& operator=(RuleDocument&&) noexcept;

  // The number of elements of the "rules" array.
  std::size_t rule_count() const noexcept;

  // Element `index` as a rule when it is an object with a "find" and a "replace" member
  // and its known members fit (see parse_rule_file): a "find" or "replace" string as
  // itself, any other value as its compact JSON text (5 -> "5", null -> "null",
  // [1, "a"] -> "[1,\"a\"]"); the other members as Rule holds them. Nothing for any other
  // element or an index past the end.
  std::optional<Rule> rule_at(std::size_t index) const;

  // rule_at of every element that has one, in array order: every element of a document
  // loaded as rule_objects or text_rules.
  RuleSet rules() const;

  // Whether some element is a rule equal to `rule` in every member (the known ones as
  // their values, the unknown ones as their JSON text), with "find" and "replace" strings.
  bool holds_exactly(const Rule& rule) const;

  // Appends the rule's object to the "rules" array: "find", "replace", the known members
  // that differ from their defaults, then the unknown members. The constructor, append_rule
  // and insert_rule throw RuleFileError (RuleTextNotUtf8) when an unknown member's JSON text
  // is not UTF-8.
  void append_rule(const Rule& rule);
  // Inserts the rule's object before element `index` of the
  // "rules" array; at its end when `index` is rule_count() or more.
  void insert_rule(std::size_t index, const Rule& rule);
  // Removes element `index` (less than rule_count()) from the "rules" array.
  void erase_rule(std::size_t index);

  // The document as read (every member, in its order) with 4 spaces per level, ": "
  // between a member name and its value, an empty array as [] and an empty object as {},
  // and no line break after the last line. Throws RuleFileError (RuleTextNotUtf8) when a
  // text is not UTF-8.
  std::string indented_text(JsonEscaping escaping) const;

 private:
  struct Json;
  explicit RuleDocument(std::unique_ptr<Json> json) noexcept;
  friend RuleDocument parse_rule_file(std::string_view bytes, RuleFileStrictness strictness);

  std::unique_ptr<Json> json_;
};

// Strict UTF-8 (a leading byte-order mark is skipped), then nesting no deeper than
// kJsonNestingLimit, then JSON (members keep their order), then the shape `strictness`
// asks for. Throws RuleFileError with the first problem found: RuleFileNotUtf8,
// RuleFileTooDeeplyNested, RuleFileNotJson or RuleFileWrongShape (the texts of text_rules
// are checked once every element has the shape: member_not_text).
RuleDocument parse_rule_file(std::string_view bytes, RuleFileStrictness strictness);

}  // namespace quillmere
