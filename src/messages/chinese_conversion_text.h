// The words of the Simplified and Traditional Chinese conversions: a conversion rule as the
// rule table shows it, the choices of the dialog that adds one, the list of known names.
#pragma once

#include <string>

#include "engine/chinese_conversion.h"

namespace quillmere {

// "繁体 → 简体": what the conversion turns which text into.
std::string conversion_direction(ChineseConversion conversion);

// A conversion rule in the rule table: "简繁转换：繁体 → 简体（t2s）".
std::string conversion_rule_text(ChineseConversion conversion);

// A choice of the dialog 添加简繁转换: "繁体→简体 t2s".
std::string conversion_choice_text(ChineseConversion conversion);

// Every configuration's name, as a rule file's refusal lists them: "s2t、t2s、…、t2hk".
std::string known_conversions_text();

}  // namespace quillmere
