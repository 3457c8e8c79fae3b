// Pattern rules: a regular expression with a substitution or numbering template.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/failure.h"
#include "engine/progress_hook.h"
#include "engine/rule.h"

namespace quillmere {

// True when the replace text holds a numbering placeholder ("{counter}", "{countzhcn}",
// "{counter:…}", "{countzhcn:…}"; see parse_numbering_template), well-formed or not.
bool is_numbering_template(std::string_view replace);

// The replacement for match number n (from 1) in numbering mode. Throws FailureError for
// a malformed placeholder, and for a counter whose value on this match would pass the
// 64 bits (CounterOutOfRange, naming its placeholder).
std::string replace_with_counter(std::string_view replace, long long n);

// How a pattern rule looks for its matches; the results never depend on it.
struct PatternTuning {
  // Skip ahead to the characters a match can start with, for patterns where the regex
  // engine cannot (Unicode classes such as \d); worked out once per rule, on the first
  // text at least this long.
  bool start_filter = true;
  std::size_t start_filter_min_text = 1 << 20;
  // A text that would grow past this fails the rule (TextTooLong) instead
  // of exhausting memory.
  std::size_t max_text = std::size_t{4} << 30;
};

// How a pattern rule reads its rule's texts.
enum class PatternText {
  pattern,  // the find text a regular expression, the replace text a template
  literal,  // both literal texts (a plain rule that matches case-insensitively or whole words)
};

// Throws FailureError when the rule's pattern or template is invalid, as PatternRule's
// constructor would, without making it ready to match.
void check_pattern_rule(const Rule& rule, PatternText text = PatternText::pattern);

// One rule compiled once and applied to many texts. The rule's match_case makes it
// caseless (PCRE2's caseless matching, Unicode simple case folding); its whole_word passes
// over every match whose character before or after is a word character (a Unicode letter
// or number, or the underscore) and goes on one character after that match's start. Not
// thread-safe.
class PatternRule {
 public:
  // Throws FailureError for an invalid pattern or template.
  explicit PatternRule(const Rule& rule, PatternTuning tuning = {},
                       PatternText text = PatternText::pattern);
  ~PatternRule();
  PatternRule(PatternRule&&) noexcept;
  PatternRule& operator=(PatternRule&&) noexcept;

  // The text with every match replaced, or nothing when no match was found. `progress`
  // hears now and then how far the search has got; when it gives the search up, apply
  // returns nothing at once.
  // Throws FailureError when a match exceeds the backtracking limits or the result would
  // pass the tuning's max_text.
  // `goes_on`: the text is the start of a longer one and ends just after an LF; a match
  // that would begin at its end is left to the rest.
  std::optional<std::string> apply(std::string_view text, ProgressHook* progress = nullptr,
                                   bool goes_on = false);
  // How many matches the last apply replaced (empty matches included).
  std::size_t matches() const noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether every match of the rule lies within one line whatever the text around it, and
// its replacement does not depend on the matches before it: applied to each of a text's
// stretches of whole lines on its own, it gives the same text. Told conservatively from the
// pattern's text: no ".", "$", negated or POSIX class, lookbehind, inline option, verb,
// and no escape other than \d \w \b \B \t \e \f \a, a single-digit back reference
// and escaped punctuation; no line break; no numbering template.
bool rule_keeps_to_lines(const Rule& rule, PatternText text = PatternText::pattern);

// About how much memory the pattern rules of a rule set hold once compiled (the regex
// engine's code, its JIT's machine code, the match state), measured with PCRE2 10.42: an
// estimate for deciding, before any is compiled, whether so many rules can be held.
// `mode` is the run's, for the rules without one of their own; only the rules that are
// compiled count (see rule_makes_pattern_stage).
std::size_t compiled_patterns_estimate(const RuleSet& rules, SearchMode mode);

// Whether the rule, applied in `mode` (its own, or the run's when it has none), is
// compiled: a pattern rule, or a plain or extended one that matches case-insensitively or
// whole words. Skipped rules are never compiled.
bool rule_makes_pattern_stage(const Rule& rule, SearchMode mode);

// Convenience for one-off use: compile and apply.
std::string replace_pattern(std::string_view text, const Rule& rule);

}  // namespace quillmere
