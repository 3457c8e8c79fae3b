// The conversions' words: the rule table's text and the add dialog's choices, each as the
// window shows it.
#include "messages/chinese_conversion_text.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Each case pairs a conversion with the two texts the window shows for it. The rule-table text has
// spaces around the arrow and puts the code in full-width brackets. The dialog choice has no
// spaces around the arrow and puts the code after a space, or straight after a closing full-width
// bracket.
TEST(ChineseConversionText, TheRuleTablesTextAndTheDialogsChoiceOfEach) {
  const struct {
    ChineseConversion conversion;
    const char* rule_text;
    const char* choice;
  } cases[] = {
      {ChineseConversion::s2t, "简繁转换：简体 → 繁体（s2t）", "简体→繁体 s2t"},
      {ChineseConversion::t2s, "简繁转换：繁体 → 简体（t2s）", "繁体→简体 t2s"},
      {ChineseConversion::s2tw, "简繁转换：简体 → 台湾正体（s2tw）", "简体→台湾正体 s2tw"},
      {ChineseConversion::tw2s, "简繁转换：台湾正体 → 简体（tw2s）", "台湾正体→简体 tw2s"},
      {ChineseConversion::s2twp, "简繁转换：简体 → 台湾正体（含用词）（s2twp）",
       "简体→台湾正体（含用词）s2twp"},
      {ChineseConversion::tw2sp, "简繁转换：台湾正体 → 简体（含用词）（tw2sp）",
       "台湾正体→简体（含用词）tw2sp"},
      {ChineseConversion::s2hk, "简繁转换：简体 → 香港繁体（s2hk）", "简体→香港繁体 s2hk"},
      {ChineseConversion::hk2s, "简繁转换：香港繁体 → 简体（hk2s）", "香港繁体→简体 hk2s"},
      {ChineseConversion::t2tw, "简繁转换：繁体 → 台湾正体（t2tw）", "繁体→台湾正体 t2tw"},
      {ChineseConversion::t2hk, "简繁转换：繁体 → 香港繁体（t2hk）", "繁体→香港繁体 t2hk"},
  };
  // ASSERT stops the test here, so the loop below never reads kChineseConversions past its end
  // when the two counts differ.
  ASSERT_EQ(std::size(cases), kChineseConversions.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Comparing index by index checks the order of kChineseConversions as well as its members.
    EXPECT_EQ(kChineseConversions[i], cases[i].conversion);  // the dialog's order
    EXPECT_EQ(conversion_rule_text(cases[i].conversion), cases[i].rule_text);
    EXPECT_EQ(conversion_choice_text(cases[i].conversion), cases[i].choice);
  }
}

}  // namespace
}  // namespace quillmere
