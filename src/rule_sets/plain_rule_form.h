// The commonest rule file read without the JSON library: nothing but rules of a find and a
// replace text, as a glossary is written. Anything else is left to the full reader.
#pragma once

#include <optional>
#include <string_view>

#include "engine/rule.h"
#include "rule_sets/rule_document.h"

namespace quillmere {

// The rules of `bytes` (a rule file's text, a leading byte-order mark skipped) when it is
// strict UTF-8 and holds one JSON object whose only member is "rules", an array of
// objects each with exactly the members "find" and "replace" (in either order), both
// strings: then each rule is {find, replace} with every other member at its default, as
// parse_rule_file(bytes, any strictness).rules() gives them. Nothing for any other text,
// well-formed or not: the full reader decides about it and words its problems.
std::optional<RuleSet> read_plain_rule_form(std::string_view bytes);

// parse_rule_file(bytes, strictness).rules(), with the same problems thrown; a text of the
// plain form is read by read_plain_rule_form.
RuleSet parse_rules(std::string_view bytes, RuleFileStrictness strictness);

}  // namespace quillmere
