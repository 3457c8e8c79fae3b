// Plain replacement: exact, left to right, without overlap, also across the pieces of a
// streamed text and through chains of rules.
#include "engine/plain_replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace quillmere {
namespace {

// Collects what a stream hands on, and whether it was finished.
struct Collect : TextSink {
  std::string text;
  bool finished = false;
  void write(std::string_view piece) override { text.append(piece); }
  void finish() override { finished = true; }
};

// The text into the chain in pieces cut at the given places, and the chain finished.
void feed_in_pieces(PlainRuleChain& chain, std::string_view text, const std::vector<size_t>& cuts) {
  size_t from = 0;
  for (size_t cut : cuts) {
    chain.write(text.substr(from, cut - from));
    from = cut;
  }
  chain.write(text.substr(from));
  chain.finish();
}

// The text through a chain of streams, one per rule, cut into pieces at the given places.
std::string streamed(const std::string& text,
                     const std::vector<std::pair<std::string, std::string>>& rules,
                     const std::vector<size_t>& cuts,
                     size_t step_bound = PlainReplaceStage::kStepBound) {
  Collect sink;
  RuleSet rule_set;
  for (const auto& [find, replace] : rules) rule_set.push_back({find, replace});
  PlainRuleChain chain(rule_set, sink, step_bound);
  feed_in_pieces(chain, text, cuts);
  EXPECT_TRUE(sink.finished);
  return sink.text;
}

TEST(PlainReplace, LeftToRightWithoutOverlap) {
  struct Case {
    std::string text, find, replace, out;
  };
  const Case cases[] = {
      {"aaa", "aa", "b", "ba"},  // resumes after each occurrence
      {"aaaa", "aa", "b", "bb"},
      {"abcabc", "abc", "xyzw", "xyzwxyzw"},
      {"甲乙甲", "甲", "丙", "丙乙丙"},
      {"x甲甲y", "甲甲", "z", "xzy"},
      {"Hello hello", "hello", "HI", "Hello HI"},  // case-sensitive
      {"a.b.c", ".", "..", "a..b..c"},
      {"{counter}", "{counter}", "{x}", "{x}"},
      {"end甲", "甲", "乙乙", "end乙乙"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replace_plain_copy(c.text, c.find, c.replace), std::optional<std::string>(c.out))
        << c.text << " / " << c.find;
    for (size_t cut = 0; cut <= c.text.size(); ++cut) {  // one cut anywhere
      EXPECT_EQ(streamed(c.text, {{c.find, c.replace}}, {cut}), c.out) << c.text << " @" << cut;
    }
  }
  EXPECT_FALSE(replace_plain_copy("abc", "x", "y"));
  EXPECT_FALSE(replace_plain_copy("abc", "abcd", "y"));
  // Rules chain: the second sees the first one's result.
  EXPECT_EQ(streamed("甲", {{"甲", "乙"}, {"乙", "丙"}}, {}), "丙");
  EXPECT_EQ(streamed("", {{"a", "b"}}, {}), "");
}

// Dense and overlapping occurrences across the 16-byte blocks of the vectorised sweep
// and across pieces, for replacements shorter than, as long as and longer than the find
// text, one rule and chains of three.
TEST(PlainReplace, AgreesWithANaiveReplaceOnRandomTexts) {
  auto naive = [](const std::string& text, const std::string& find, const std::string& replace) {
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(find, pos)) != std::string::npos; pos = hit + find.size())
      out += text.substr(pos, hit - pos) + replace;
    return out + text.substr(pos);
  };
  std::mt19937 rng(3);
  const std::string alphabet[] = {"a", "aa", "甲", "b"};
  const std::string finds[] = {"aa", "aaa", "a甲", "甲甲", "ab", "a", "b甲ab"};
  const std::string replaces[] = {"x", "yy", "zzz", "乙乙", "a", "aab"};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const size_t pieces = rng() % 80;
    for (size_t i = 0; i < pieces; ++i) text += alphabet[rng() % 4];
    std::vector<std::pair<std::string, std::string>> rules;
    std::string expected = text;
    for (int r = 0, count = 1 + static_cast<int>(rng() % 3); r < count; ++r) {
      rules.emplace_back(finds[rng() % std::size(finds)], replaces[rng() % std::size(replaces)]);
      expected = naive(expected, rules.back().first, rules.back().second);
    }
    std::vector<size_t> cuts;
    for (size_t at = 0; at < text.size(); at += 1 + rng() % 9) cuts.push_back(at);
    ASSERT_EQ(streamed(text, rules, cuts), expected)
        << text << " / " << rules.front().first << " -> " << rules.front().second;
    // A tiny step bound makes the stages hand most pieces back in parts.
    ASSERT_EQ(streamed(text, rules, cuts, 1 + rng() % 12), expected)
        << text << " / " << rules.front().first << " -> " << rules.front().second;
    if (rules.size() == 1) {
      ASSERT_EQ(replace_plain_copy(text, rules[0].first, rules[0].second).value_or(text), expected);
    }
  }
}

// Occurrences a few bytes apart over many 32-byte blocks, at the start and the end of the
// text, and pieces cut anywhere, at occurrences and inside them: the result and the count
// agree with a naive loop. A short find text that cannot overlap itself, replaced by one of
// the same length or a shorter one, is written 32 bytes at a time; find texts that can
// ("aa", "aba", "甲甲"), a long one and longer replacements go the way of the search.
TEST(PlainReplace, DenseOccurrencesAgreeWithANaiveLoop) {
  struct Pair {
    std::string find, replace;
  };
  const Pair pairs[] = {
      {"a", "x"},         {"甲", "乙"},
      {"hello", "HELLO"}, {"ab", "ba"},
      {"甲a", "乙b"},     {"abcdefgh", "ABCDEFGH"},
      {"aa", "bb"},       {"aba", "xyz"},
      {"甲甲", "乙丙"},   {"abcdefghi", "ABCDEFGHI"},
      {"甲", "ab"},       {"甲", ""},
      {"a", "xy"},        {"hello", "hi"},
      {"a", ""},          {"aba", "x"},
  };
  std::mt19937 rng(26);
  for (const Pair& pair : pairs) {
    const std::string& find = pair.find;
    const size_t n = find.size();
    // Pieces of the find text next to it make near misses and occurrences that touch.
    const std::string tokens[] = {
        find, find, find, find.substr(0, n - 1), find.substr(1), find.substr(0, 1),
        "b",  "甲", "\n"};
    for (int round = 0; round < 300; ++round) {
      std::string text = round % 3 == 0 ? find : "";
      for (size_t i = 0, count = rng() % 120; i < count; ++i)
        text += tokens[rng() % std::size(tokens)];
      if (round % 4 == 0) text += find;
      std::string expected;
      std::vector<size_t> hits;
      size_t pos = 0;
      for (size_t hit; (hit = text.find(find, pos)) != std::string::npos; pos = hit + n) {
        expected += text.substr(pos, hit - pos) + pair.replace;
        hits.push_back(hit);
      }
      expected += text.substr(pos);
      for (int kind = 0; kind < 4; ++kind) {
        std::vector<size_t> cuts;  // rising
        if (kind == 1) {
          for (size_t at = 1 + rng() % 100; at < text.size(); at += 1 + rng() % 100)
            cuts.push_back(at);
        } else if (kind == 2) {
          for (size_t hit : hits) {
            if (hit != 0 && (cuts.empty() || cuts.back() < hit)) cuts.push_back(hit);
            if (hit + n < text.size()) cuts.push_back(hit + n);
          }
        } else if (kind == 3 && n > 1) {
          for (size_t hit : hits) cuts.push_back(hit + 1 + rng() % (n - 1));
        }
        Collect sink;
        PlainRuleChain chain({{find, pair.replace}}, sink);
        feed_in_pieces(chain, text, cuts);
        ASSERT_EQ(sink.text, expected) << find << " in " << text << ", cuts of kind " << kind;
        ASSERT_EQ(chain.replacements(), std::vector<size_t>{hits.size()})
            << find << " in " << text << ", cuts of kind " << kind;
      }
    }
  }
}

// A glossary of many rules runs in constant stack depth: each rule hands its text to the
// next without a call per rule.
TEST(PlainReplace, TwoHundredThousandRulesInAChain) {
  RuleSet rules;
  for (int i = 0; i < 200'000; ++i) rules.push_back({"w" + std::to_string(i) + ";", "x"});
  rules.push_back({"a", "b"});
  rules.push_back({"b", "c"});
  Collect sink;
  PlainRuleChain chain(rules, sink);
  chain.write("w7;a w199999;");
  chain.write("aw5");
  chain.write(";");
  chain.finish();
  EXPECT_EQ(sink.text, "xc xcx");
  EXPECT_TRUE(sink.finished);
}

// A rule that makes the text grow a thousandfold settles it in bounded steps: no piece
// handed on is much larger than the bound, whatever the growth, through later rules too.
TEST(PlainReplace, GrowthIsSettledInBoundedSteps) {
  struct LargestPiece : TextSink {
    size_t size = 0, largest = 0, cs = 0;
    void write(std::string_view piece) override {
      size += piece.size();
      largest = std::max(largest, piece.size());
      cs += static_cast<size_t>(std::count(piece.begin(), piece.end(), 'c'));
    }
    void finish() override {}
  } sink;
  PlainRuleChain chain({{"a", std::string(1000, 'b')}, {"b", "cc"}}, sink);
  const std::string text(3'000, 'a');
  for (size_t at = 0; at < text.size(); at += 4096) chain.write(std::string_view(text).substr(at, 4096));
  chain.finish();
  EXPECT_EQ(sink.size, 6'000'000u);
  EXPECT_EQ(sink.cs, 6'000'000u);
  EXPECT_LE(sink.largest, PlainReplaceStage::kStepBound + 2000);
}

// The vectorised search must agree with the plain one for every position and length.
TEST(FindText, AgreesWithStdFind) {
  std::mt19937 rng(42);
  const std::string alphabet[] = {"a", "b", "甲", "乙", "\n"};
  for (int round = 0; round < 400; ++round) {
    std::string hay;
    const size_t pieces = rng() % 60;
    for (size_t i = 0; i < pieces; ++i) hay += alphabet[rng() % 5];
    std::string needle;
    const size_t needle_pieces = 1 + rng() % 3;
    for (size_t i = 0; i < needle_pieces; ++i) needle += alphabet[rng() % 5];
    for (size_t from = 0; from <= hay.size() + 1; ++from) {
      ASSERT_EQ(find_text(hay, needle, from), hay.find(needle, from))
          << ::testing::PrintToString(hay) << " / " << ::testing::PrintToString(needle) << " @"
          << from;
    }
  }
}

}  // namespace
}  // namespace quillmere
