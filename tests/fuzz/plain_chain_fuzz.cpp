// Fuzz target: plain rules over a text in pieces (PlainRuleChain) against a plain
// find-and-replace loop over the whole text, rule after rule.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/plain_replace.h"
#include "engine/plain_rule_filter.h"
#include "engine/rule.h"
#include "engine/stream_change_check.h"
#include "engine/text_sink.h"
#include "fuzz_check.h"

namespace {

struct Collected : quillmere::TextSink {
  std::string text;
  bool finished = false;
  void write(std::string_view piece) override {
    FUZZ_REQUIRE(!finished);
    text.append(piece);
  }
  void finish() override { finished = true; }
};

// Rules that lengthen the text, one after the other, make it grow exponentially (eight
// rules of "a" -> "aa" applied three times over make 2^24 times as many a's): the
// reference gives up past this many bytes, and the chain is not compared with what it gave
// up on (the chain would take as long).
constexpr std::size_t kReferenceLimit = 256 * 1024;

// Every occurrence of find (not empty), left to right without overlap; `count` (when
// given) gets how many there were. Nothing once the result passes `limit` bytes.
std::optional<std::string> replaced_everywhere(const std::string& text, const std::string& find,
                                               const std::string& replace,
                                               std::size_t* count = nullptr,
                                               std::size_t limit = SIZE_MAX) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
    out.append(text, from, at - from);
    out += replace;
    if (out.size() > limit) return std::nullopt;
    from = at + find.size();
    if (count) ++*count;
  }
  out.append(text, from);
  if (out.size() > limit) return std::nullopt;
  return out;
}

// Rule after rule over the whole text; the chain leaves out a rule with an empty find or
// replace text. `counts` (when given) gets each rule's number of replacements. Nothing
// once the text passes kReferenceLimit.
std::optional<std::string> replaced_naively(std::string text, const quillmere::RuleSet& rules,
                                            std::vector<std::size_t>* counts = nullptr) {
  for (const quillmere::Rule& rule : rules) {
    std::size_t count = 0;
    if (!rule.find.empty()) {
      std::optional<std::string> replaced =
          replaced_everywhere(text, rule.find, rule.replace, &count, kReferenceLimit);
      if (!replaced) return std::nullopt;
      text = std::move(*replaced);
    }
    if (counts) counts->push_back(count);
  }
  return text;
}

// The text handed over in pieces of the two sizes in turn, with an empty piece now and then,
// each piece a copy of its own that is gone once the next one comes. The change check
// between the chain and the sink must tell whether the text came out as it went in.
std::string through_chain(const quillmere::RuleSet& rules, std::string_view text,
                          std::size_t first_size, std::size_t second_size,
                          std::size_t step_bound = quillmere::PlainReplaceStage::kStepBound) {
  Collected sink;
  quillmere::StreamChangeCheck check(sink);
  quillmere::PlainRuleChain chain(rules, check, step_bound);
  std::size_t at = 0;
  for (std::size_t n = 0; at < text.size(); ++n) {
    const std::size_t size = n % 2 == 0 ? first_size : second_size;
    auto piece = std::make_unique<std::string>(text.substr(at, size));
    check.went_in(*piece);
    chain.write(*piece);
    check.gone_through();
    piece.reset();
    if (n % 5 == 4) chain.write({});
    at += size;
  }
  chain.finish();
  FUZZ_REQUIRE(sink.finished);
  FUZZ_REQUIRE(check.differs() == (sink.text != text));
  return sink.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > quillmere::fuzz::kMaxInput) return 0;
  // The first byte: two piece sizes; the rest cut at NUL bytes: the text, then find and
  // replace texts in turn, at most eight rules.
  const std::size_t first_size = 1 + (data[0] >> 4);
  const std::size_t second_size = 1 + (data[0] & 15) * 3;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string_view> fields;
  for (std::size_t start = 0; fields.size() < 17;) {
    const std::size_t end = input.find('\0', start);
    if (end == std::string_view::npos || fields.size() == 16) {
      fields.push_back(input.substr(start));
      break;
    }
    fields.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  const std::string_view text = fields.front();
  quillmere::RuleSet rules;
  for (std::size_t i = 1; i < fields.size(); i += 2) {
    rules.push_back(
        {std::string(fields[i]), i + 1 < fields.size() ? std::string(fields[i + 1]) : ""});
  }

  for (const quillmere::Rule& rule : rules) {
    if (rule.find.empty()) continue;
    FUZZ_REQUIRE(quillmere::find_text(text, rule.find) == text.find(rule.find));
    const std::optional<std::string> copy =
        quillmere::replace_plain_copy(text, rule.find, rule.replace);
    FUZZ_REQUIRE(copy.has_value() == (text.find(rule.find) != std::string_view::npos));
    if (copy)
      FUZZ_REQUIRE(*copy == *replaced_everywhere(std::string(text), rule.find, rule.replace));
  }

  const std::optional<std::string> expected = replaced_naively(std::string(text), rules);
  if (!expected) return 0;
  // The filter never leaves out a rule that replaces anything, so the rules it keeps give
  // the same text: for the rules as they are and three times over (more rules than are
  // looked for one by one).
  quillmere::RuleSet thrice;
  for (int copy = 0; copy < 3; ++copy) thrice.insert(thrice.end(), rules.begin(), rules.end());
  for (const quillmere::RuleSet* set : {&rules, &thrice}) {
    std::vector<std::size_t> counts;
    const std::optional<std::string> all_applied =
        replaced_naively(std::string(text), *set, &counts);
    if (!all_applied) continue;
    const std::vector<bool> can = quillmere::PlainRuleFilter(*set).rules_that_can_apply(text);
    quillmere::RuleSet kept;
    for (std::size_t r = 0; r < set->size(); ++r) {
      FUZZ_REQUIRE(can[r] || counts[r] == 0);
      if (can[r]) kept.push_back((*set)[r]);
    }
    FUZZ_REQUIRE(through_chain(kept, text, first_size, second_size) == *all_applied);
  }
  FUZZ_REQUIRE(through_chain(rules, text, text.size() + 1, 1) == *expected);
  FUZZ_REQUIRE(through_chain(rules, text, first_size, second_size) == *expected);
  // Small step bounds make the stages take most pieces in parts.
  FUZZ_REQUIRE(through_chain(rules, text, first_size, second_size, 1 + first_size % 7) ==
               *expected);
  FUZZ_REQUIRE(through_chain(rules, text, 1, 1) == *expected);
  return 0;
}
