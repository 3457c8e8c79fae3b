// Whether a text streamed through plain rules came out as it went in, told piece by piece
// without either text kept whole, also when the rules give back the text they took.
#include "engine/stream_change_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/plain_replace.h"

namespace quillmere {
namespace {

struct Collect : TextSink {
  std::string text;
  void write(std::string_view piece) override { text.append(piece); }
  void finish() override {}
};

// The text in pieces of `size` bytes, each a copy that is gone before the next one comes.
bool differs_through(const std::string& text, const RuleSet& rules, size_t size,
                     size_t step_bound = PlainReplaceStage::kStepBound) {
  Collect sink;
  StreamChangeCheck check(sink);
  PlainRuleChain chain(rules, check, step_bound);
  for (size_t at = 0; at < text.size(); at += size) {
    auto piece = std::make_unique<std::string>(text.substr(at, size));
    check.went_in(*piece);
    chain.write(*piece);
    check.gone_through();
  }
  chain.finish();
  EXPECT_EQ(check.differs(), sink.text != text) << "the check and the texts disagree";
  return check.differs();
}

TEST(StreamChangeCheck, TellsAChangedTextFromOneGivenBack) {
  struct Case {
    const char* what;
    std::string text;
    RuleSet rules;
    bool differs;
  };
  const std::string long_a(5000, 'a');
  const Case cases[] = {
      {"no rule occurs", "甲乙丙 hello", {{"丁", "戊"}}, false},
      {"a rule changes the text", "甲乙丙", {{"乙", "丁"}}, true},
      {"replaced by itself", "甲乙丙乙", {{"乙", "乙"}}, false},
      {"taken and given back", "甲乙丙", {{"乙", "XY"}, {"XY", "乙"}}, false},
      {"grown, then shrunk back", long_a, {{"a", "aaa"}, {"aaa", "a"}}, false},
      {"grown ahead of the input, equal so far", long_a, {{"a", "aa"}}, true},
      {"shrunk behind the input", long_a, {{"aa", "a"}}, true},
      {"the last byte differs", long_a + "b", {{"b", "c"}}, true},
      {"an empty text", "", {{"a", "b"}}, false},
      {"longer by a tail only", long_a, {{"aaaaa", "aaaaab"}}, true},
  };
  for (const Case& c : cases) {
    for (size_t size : {size_t{1}, size_t{3}, size_t{64}, c.text.size() + 1}) {
      EXPECT_EQ(differs_through(c.text, c.rules, size), c.differs)
          << c.what << ", pieces of " << size;
      EXPECT_EQ(differs_through(c.text, c.rules, size, 7), c.differs)
          << c.what << ", pieces of " << size << ", small steps";
    }
  }
}

}  // namespace
}  // namespace quillmere
