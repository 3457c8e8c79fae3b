// The stage list a rule set makes, and the stages of rules of several kinds in one list.
#include "engine/rule_stages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmere {
namespace {

using Outline = StageList::Outline;

// Rules with distinct finds "f0", "f1" and so on, all replaced by "r", for cases where only the
// number of plain rules matters.
RuleSet numbered_plain_rules(size_t count) {
  RuleSet rules;
  for (size_t i = 0; i < count; ++i) rules.push_back({"f" + std::to_string(i), "r"});
  return rules;
}

// The kinds the run's mode gives each rule, through rule_kinds with default options apart from the
// mode.
std::vector<RuleKind> kinds_of(const RuleSet& rules, SearchMode mode) {
  ConversionOptions options;
  options.mode = mode;
  return rule_kinds(rules, options);
}

TEST(StageList, OneStagePerRunOfRulesOfOneKind) {
  constexpr auto plain = StageKind::plain_chain;
  constexpr auto pattern = StageKind::pattern;
  constexpr auto failed = StageKind::failed_rule;
  // A plain chain of up to eight rules streams, and a ninth makes it buffer. Disabled rules get no
  // stage, nor do rules with an empty find or an empty replace and no deletes flag. A rule that
  // fails becomes a failed_rule stage, and no rule after it gets a stage. Consecutive rules of one
  // stage kind share a stage, so extended rules join plain chains, while literal rules that ignore
  // case or match whole words join pattern stages.
  const struct {
    const char* what;
    RuleSet rules;
    std::vector<RuleKind> kinds;  // empty: the mode's
    SearchMode mode;
    // The expected outline: each stage's kind, the indices of its rules and whether it buffers the
    // whole text.
    std::vector<Outline> stages;
  } cases[] = {
      {"no rules", {}, {}, SearchMode::plain, {}},
      {"plain rules stream",
       numbered_plain_rules(3),
       {},
       SearchMode::plain,
       {{plain, {0, 1, 2}, false}}},
      {"eight plain rules still stream",
       numbered_plain_rules(8),
       {},
       SearchMode::plain,
       {{plain, {0, 1, 2, 3, 4, 5, 6, 7}, false}}},
      {"nine plain rules buffer",
       numbered_plain_rules(9),
       {},
       SearchMode::extended,
       {{plain, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true}}},
      {"skipped rules take no part",
       {{"", "x"}, {"a", ""}, {"a", "b"}},
       {},
       SearchMode::pattern,
       {{pattern, {2}, true}}},
      {"a bad escape fails, and nothing after it is reached",
       {{"a", "b"}, {"c", "\\q"}, {"d", "e"}},
       {},
       SearchMode::extended,
       {{plain, {0}, false}, {failed, {1}, false}}},
      {"a pattern that does not compile",
       {{"a+", "b"}, {"(", "x"}, {"d", "e"}},
       {},
       SearchMode::pattern,
       {{pattern, {0}, true}, {failed, {1}, false}}},
      {"kinds mixed rule by rule",
       {{"a", "b"}, {"\\t", "c"}, {"b+", "X"}, {"d", "e"}, {"X", "Y"}},
       {RuleKind::plain, RuleKind::extended, RuleKind::pattern, RuleKind::pattern, RuleKind::plain},
       SearchMode::plain,
       {{plain, {0, 1}, false}, {pattern, {2, 3}, true}, {plain, {4}, false}}},
      {"each rule's own mode over the run's",
       {{.find = "a+", .replace = "b", .mode = SearchMode::pattern},
        {"c", "d"},
        {.find = "e+", .replace = "f", .mode = SearchMode::plain}},
       {},
       SearchMode::pattern,
       {{pattern, {0, 1}, true}, {plain, {2}, false}}},
      {"disabled rules get no stage; a delete rule takes part with its empty replace text",
       {{.find = "a", .replace = "b", .enabled = false},
        {.find = "c", .replace = "", .deletes = true},
        {.find = "(", .replace = "x", .enabled = false, .mode = SearchMode::pattern}},
       {},
       SearchMode::plain,
       {{plain, {1}, false}}},
      {"case-insensitive and whole-word literal texts are pattern stages",
       {{"a", "b"},
        {.find = "c", .replace = "d", .match_case = false},
        {.find = "\\t", .replace = "e", .whole_word = true},
        {"f", "g"}},
       {},
       SearchMode::extended,
       {{plain, {0}, false}, {pattern, {1, 2}, true}, {plain, {3}, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StageList list(c.rules, c.kinds.empty() ? kinds_of(c.rules, c.mode) : c.kinds);
    const std::vector<Outline> outline = list.outline();
    // Sizes are compared first, so c.stages[k] below stays in range.
    ASSERT_EQ(outline.size(), c.stages.size());
    for (size_t k = 0; k < outline.size(); ++k) {
      EXPECT_EQ(outline[k].kind, c.stages[k].kind) << k;
      EXPECT_EQ(outline[k].rules, c.stages[k].rules) << k;
      EXPECT_EQ(outline[k].buffers, c.stages[k].buffers) << k;
    }
  }
}

// Records every progress fraction in the order reported and returns true each time.
struct Fractions : FileWatch {
  std::vector<double> seen;
  bool progress(double fraction) override {
    seen.push_back(fraction);
    return true;
  }
};

// Joins everything written; finished counts the calls to finish() so the test can see that the end
// reaches the sink once.
struct Collected : TextSink {
  std::string text;
  int finished = 0;
  void write(std::string_view piece) override { text.append(piece); }
  void finish() override { ++finished; }
};

// Stages of several kinds hand the text on in rule order, whether the first one streams or
// buffers, and count each rule's replacements; each buffering stage, and the feed while the
// first stage streams, report a part of the progress of their own, one after the other.
TEST(StageList, StagesOfSeveralKindsInOneList) {
  // 20000 lines of "aab cab\n", 160000 bytes. a→b makes each line "bbb cbb" (3 per line, 60000),
  // b+→X makes it "X cX" (2 per line, 40000), and "X c"→"Z" leaves "ZX" (20000).
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "aab cab\n";
  RuleSet rules = {{"a", "b"}, {"b+", "X"}, {"X c", "Z"}};
  // With rule 2, these make nine plain rules at the end, so the last stage is a buffering plain
  // chain in both orders.
  for (int i = 0; i < 8; ++i) rules.push_back({"q" + std::to_string(i), "-"});  // never there
  // plain_first gives a streaming chain {0}, a pattern stage {1}, then the nine; pattern_first
  // puts rules 0 and 1 in one pattern stage.
  std::vector<RuleKind> plain_first(rules.size(), RuleKind::plain);
  plain_first[1] = RuleKind::pattern;
  std::vector<RuleKind> pattern_first = plain_first;
  pattern_first[0] = RuleKind::pattern;
  for (const auto& kinds : {plain_first, pattern_first}) {
    const bool streams = kinds == plain_first;
    SCOPED_TRACE(streams ? "a plain chain first" : "a pattern stage first");
    StageList list(rules, kinds);
    EXPECT_TRUE(list.outline().back().buffers);  // nine plain rules at the end
    Collected out;
    Fractions watch;
    FileStages file = list.build(out, &watch, text.size());
    ASSERT_FALSE(file.stages.empty());
    EXPECT_EQ(file.first_buffers(), !streams);
    constexpr size_t kPiece = 4096;
    // There are 39 full 4096-byte pieces and a last one of 256 bytes, which substr shortens; the
    // feed reports the fraction read before each piece, starting at 0.
    for (size_t at = 0; at < text.size(); at += kPiece) {
      file.stages.front()->write(std::string_view(text).substr(at, kPiece));
      file.feed.reached(static_cast<double>(at) / static_cast<double>(text.size()));
    }
    // Finishing the first stage must carry through every later stage to out.
    file.stages.front()->finish();
    std::string expected;
    for (int i = 0; i < 20000; ++i) expected += "ZX\n";
    EXPECT_EQ(out.text, expected);
    EXPECT_EQ(out.finished, 1);
    std::vector<size_t> counts(rules.size());
    // Each stage adds its own rules' counts into the shared vector, indexed by rule number; the q
    // rules stay at zero.
    for (const auto& stage : file.stages) stage->count_into(counts);
    std::vector<size_t> expected_counts(rules.size(), 0);
    expected_counts[0] = 60000;
    expected_counts[1] = 40000;
    expected_counts[2] = 20000;
    EXPECT_EQ(counts, expected_counts);
    ASSERT_FALSE(watch.seen.empty());
    for (size_t i = 1; i < watch.seen.size(); ++i) EXPECT_GE(watch.seen[i], watch.seen[i - 1]);
    // Only a streaming first stage lets the feed report, starting at 0. Otherwise the first
    // fraction comes from a buffering stage's part, at 0.1 or more.
    EXPECT_EQ(watch.seen.front() < 0.1, streams);  // the feed's part comes first
    // The last stage's part lies in the upper half and never reaches 1.0.
    EXPECT_GE(watch.seen.back(), 0.5);              // the last stage's part
    EXPECT_LT(watch.seen.back(), 1.0);
  }
}

}  // namespace
}  // namespace quillmere
