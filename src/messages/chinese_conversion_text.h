// The words of the Simplified and Traditional Chinese conversions: a conversion rule as the
// rule table shows it, the choices of the dialog that adds one, the list of known names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/chinese_conversion.h"
#include "engine/rule.h"

namespace quillmere {

// The rule list's pop-up menu entry that adds a conversion rule, and its dialog's title.
inline constexpr std::string_view kAddConversionEntry = "添加简繁转换…";
inline constexpr std::string_view kAddConversionTitle = "添加简繁转换";
// The same choice for a conversion rule being edited (编辑规则…).
inline constexpr std::string_view kEditConversionTitle = "编辑简繁转换";

// "繁体 → 简体": what the conversion turns which text into.
std::string conversion_direction(ChineseConversion conversion);

// A conversion rule in the rule table: "简繁转换：繁体 → 简体（t2s）".
std::string conversion_rule_text(ChineseConversion conversion);

// A choice of the dialog 添加简繁转换: "繁体→简体 t2s".
std::string conversion_choice_text(ChineseConversion conversion);

// A rule in one line as the window shows it: a conversion rule's text, any other rule's
// row (find -> replace, see rule_row).
std::string rule_as_shown(const Rule& rule);
std::vector<std::string> rules_as_shown(const RuleSet& rules);

// Every configuration's name, as a rule file's refusal lists them: "s2t、t2s、…、t2hk".
std::string known_conversions_text();

}  // namespace quillmere
