// The words of the Simplified and Traditional Chinese conversions.
#include "messages/chinese_conversion_text.h"

#include <string_view>

#include "rule_sets/rule_rows.h"

namespace quillmere {

namespace {

struct Sides {
  std::string_view from;
  std::string_view to;
};

Sides sides_of(ChineseConversion conversion) {
  switch (conversion) {
    case ChineseConversion::s2t:
      return {"简体", "繁体"};
    case ChineseConversion::t2s:
      return {"繁体", "简体"};
    case ChineseConversion::s2tw:
      return {"简体", "台湾正体"};
    case ChineseConversion::tw2s:
      return {"台湾正体", "简体"};
    case ChineseConversion::s2twp:
      return {"简体", "台湾正体（含用词）"};
    case ChineseConversion::tw2sp:
      return {"台湾正体", "简体（含用词）"};
    case ChineseConversion::s2hk:
      return {"简体", "香港繁体"};
    case ChineseConversion::hk2s:
      return {"香港繁体", "简体"};
    case ChineseConversion::t2tw:
      return {"繁体", "台湾正体"};
    case ChineseConversion::t2hk:
      return {"繁体", "香港繁体"};
  }
  // This is reached only for a value that no case names; both sides are then empty, and
  // conversion_direction gives just " → ".
  return {};
}

}  // namespace

std::string conversion_direction(ChineseConversion conversion) {
  const Sides sides = sides_of(conversion);
  // For example, t2s gives "繁体 → 简体", with a space on each side of the arrow, unlike the choice
  // text.
  return std::string(sides.from) + " → " + std::string(sides.to);
}

std::string conversion_rule_text(ChineseConversion conversion) {
  return "简繁转换：" + conversion_direction(conversion) + "（" +
         std::string(conversion_name(conversion)) + "）";
}

std::string conversion_choice_text(ChineseConversion conversion) {
  const Sides sides = sides_of(conversion);
  const std::string_view name = conversion_name(conversion);
  // A choice with words in full-width brackets has no space before its name.
  const bool bracketed = sides.to.ends_with("）");
  return std::string(sides.from) + "→" + std::string(sides.to) + (bracketed ? "" : " ") +
         std::string(name);
}

std::string rule_as_shown(const Rule& rule) {
  // A rule that holds a conversion is shown by that conversion alone; rule_row is used only for
  // every other rule.
  return rule.convert ? conversion_rule_text(*rule.convert) : rule_row(rule);
}

std::vector<std::string> rules_as_shown(const RuleSet& rules) {
  std::vector<std::string> shown;
  shown.reserve(rules.size());
  for (const Rule& rule : rules) shown.push_back(rule_as_shown(rule));
  return shown;
}

std::string known_conversions_text() {
  std::string text;
  for (const ChineseConversion conversion : kChineseConversions) {
    // The 、 goes only between names: none comes before the first one or after the last.
    if (!text.empty()) text += "、";
    text += conversion_name(conversion);
  }
  return text;
}

}  // namespace quillmere
