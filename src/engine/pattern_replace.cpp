// Pattern rules over PCRE2: multi-line, dot-all, Unicode classes, JIT where available.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "engine/pattern_replace.h"

#include <pcre2.h>

#include <limits>

#include "engine/chinese_numerals.h"
#include "engine/start_filter.h"
#include "engine/substitution_template.h"
#include "text/large_buffer.h"

namespace quillmere {

namespace {

// Bounds for runaway backtracking: a pattern that needs more than this on one match
// attempt fails the file instead of hanging the run.
constexpr uint32_t kMatchLimit = 5'000'000;
constexpr uint32_t kDepthLimit = 1'000'000;
constexpr uint32_t kHeapLimitKiB = 512 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 64 * 1024 * 1024;

std::string pcre2_message(int code) {
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (n < 0) return "PCRE2 error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
}

FailureError match_failure(int code) {
  switch (code) {
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
    case PCRE2_ERROR_JIT_STACKLIMIT:
      return FailureError(MatchLimit{code, pcre2_message(code)});
    default:
      return FailureError(MatchFailed{code, pcre2_message(code)});
  }
}

template <typename T, void (*Free)(T*)>
struct Pcre2Deleter {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Pcre2Ptr = std::unique_ptr<T, Pcre2Deleter<T, Free>>;

constexpr uint32_t kCompileOptions =
    PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_DOTALL | PCRE2_ALT_CIRCUMFLEX |
    PCRE2_NEVER_BACKSLASH_C;  // \C could split a character and read past the text

// Throws FailureError when `report` is set; otherwise returns null for a pattern that fails.
pcre2_code* compile(const std::string& pattern, uint32_t options, bool report) {
  std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
      pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   options, &error, &error_offset, context.get());
  if (!code && report) {
    // The engine's offset counts bytes; the user counts characters.
    size_t characters = 0;
    for (size_t i = 0; i < error_offset && i < pattern.size(); ++i)
      characters += (static_cast<unsigned char>(pattern[i]) & 0xC0) != 0x80 ? 1 : 0;
    throw FailureError(InvalidPattern{characters, error, pcre2_message(error)});
  }
  return code;
}

// One JIT stack for each thread, lent to every pattern rule matched on it (a rule uses it
// only while it matches). A stack of each rule's own would reserve its full size for each
// rule: a mapping per rule, of which the system allows only so many.
pcre2_jit_stack* thread_jit_stack() {
  thread_local const Pcre2Ptr<pcre2_jit_stack, pcre2_jit_stack_free> stack(
      pcre2_jit_stack_create(32 * 1024, kJitStackMax, nullptr));
  return stack.get();
}

size_t utf8_length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// A literal text as a pattern that matches exactly it: every ASCII character that is not a
// letter or digit escaped (a backslash before a letter or digit would mean something).
std::string escaped_literal(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain =
        byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!plain) out += '\\';
    out += c;
  }
  return out;
}

// Word characters as PCRE2 10.42's \w with UCP has them: Unicode letters and numbers and
// the underscore. Compiled once, shared (a compiled pattern is read-only while matching).
const pcre2_code* word_character_code() {
  static const Pcre2Ptr<pcre2_code, pcre2_code_free> code(
      compile("[\\p{L}\\p{N}_]", PCRE2_UTF | PCRE2_ANCHORED, false));
  return code.get();
}

// Whether the character that starts at byte `at` of `text` is a word character.
bool word_character_at(std::string_view text, size_t at, pcre2_match_data* match_data) {
  if (at >= text.size()) return false;
  return pcre2_match(word_character_code(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                     at, PCRE2_ANCHORED | PCRE2_NO_UTF_CHECK, match_data, nullptr) > 0;
}

// Whether text[start, end) stands as a whole word: neither the character before it nor the
// one after it (where there is one) is a word character.
bool stands_as_whole_word(std::string_view text, size_t start, size_t end,
                          pcre2_match_data* match_data) {
  if (start > 0) {
    size_t before = start - 1;
    while (before > 0 && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80) --before;
    if (word_character_at(text, before, match_data)) return false;
  }
  return !word_character_at(text, end, match_data);
}

}  // namespace

bool is_numbering_template(std::string_view replace) {
  return holds_numbering_placeholder(replace);
}

namespace {

// What a counter shows on match `number` (from 1): its start and a step for every match
// before. A value past the 64 bits fails the rule; the arithmetic is unsigned, so that
// the check itself cannot overflow.
long long counter_value(const TemplatePiece& counter, long long number) {
  using Unsigned = unsigned long long;
  const Unsigned steps = static_cast<Unsigned>(number) - 1;
  const Unsigned start = static_cast<Unsigned>(counter.start);
  const bool down = counter.step < 0;
  const Unsigned step =
      down ? 0 - static_cast<Unsigned>(counter.step) : static_cast<Unsigned>(counter.step);
  const Unsigned room = down ? start - static_cast<Unsigned>(std::numeric_limits<long long>::min())
                             : static_cast<Unsigned>(std::numeric_limits<long long>::max()) - start;
  if (step != 0 && steps > room / step)
    throw FailureError(CounterOutOfRange{counter.text});
  const Unsigned offset = steps * step;
  return static_cast<long long>(down ? start - offset : start + offset);
}

// Decimal digits, zero-padded to `width` digits after the minus sign.
void append_decimal(std::string& out, long long value, int width) {
  const auto magnitude = value < 0 ? 0 - static_cast<unsigned long long>(value)
                                   : static_cast<unsigned long long>(value);
  const std::string digits = std::to_string(magnitude);
  if (value < 0) out += '-';
  if (digits.size() < static_cast<size_t>(width)) out.append(width - digits.size(), '0');
  out += digits;
}

// Appends one replacement: the template's pieces, with the match's groups and number.
void expand_template(std::string& out, const ParsedTemplate& pieces, std::string_view subject,
                     const PCRE2_SIZE* ovector, int pairs, long long number) {
  for (const TemplatePiece& piece : pieces) {
    switch (piece.kind) {
      case TemplatePiece::Kind::literal:
        out += piece.text;
        break;
      case TemplatePiece::Kind::counter:
        append_decimal(out, counter_value(piece, number), piece.width);
        break;
      case TemplatePiece::Kind::counter_chinese:
        out += number_to_chinese(counter_value(piece, number));
        break;
      case TemplatePiece::Kind::group: {
        if (piece.group >= pairs) break;  // took no part in the match
        const PCRE2_SIZE start = ovector[2 * piece.group];
        const PCRE2_SIZE end = ovector[2 * piece.group + 1];
        if (start == PCRE2_UNSET || end < start) break;
        out.append(subject.substr(start, end - start));
        break;
      }
    }
  }
}

}  // namespace

std::string replace_with_counter(std::string_view replace, long long n) {
  std::string out;
  expand_template(out, parse_numbering_template(replace), {}, nullptr, 0, n);
  return out;
}

struct PatternRule::Impl {
  Pcre2Ptr<pcre2_code, pcre2_code_free> code;
  Pcre2Ptr<pcre2_match_data, pcre2_match_data_free> match_data;
  Pcre2Ptr<pcre2_match_context, pcre2_match_context_free> match_context;
  ParsedTemplate pieces;
  std::string pattern;
  uint32_t options = kCompileOptions;
  bool whole_word = false;
  Pcre2Ptr<pcre2_match_data, pcre2_match_data_free> word_match_data;  // for the word test
  PatternTuning tuning;
  std::size_t matches = 0;  // by the last apply
  bool filter_tried = false;
  bool jit = false;
  Pcre2Ptr<pcre2_code, pcre2_code_free> anchored_code;  // for the start filter
  bool anchored_jit = false;
  // On the heap, and only when built: a filter's tables take some 8 KiB, which a rule
  // set of many pattern rules would otherwise pay for every rule.
  std::unique_ptr<const StartFilter> filter;

  // Works the start filter out once, when the engine has no start information of its own.
  void prepare_filter(size_t text_size) {
    if (filter_tried || !tuning.start_filter || text_size < tuning.start_filter_min_text) return;
    filter_tried = true;
    uint32_t first_code_type = 0;
    const uint8_t* first_bitmap = nullptr;
    pcre2_pattern_info(code.get(), PCRE2_INFO_FIRSTCODETYPE, &first_code_type);
    pcre2_pattern_info(code.get(), PCRE2_INFO_FIRSTBITMAP, &first_bitmap);
    if (first_code_type != 0 || first_bitmap != nullptr) return;
    anchored_code.reset(compile(pattern, options | PCRE2_ANCHORED, false));
    if (!anchored_code) return;
    anchored_jit = jit && pcre2_jit_compile(anchored_code.get(), PCRE2_JIT_COMPLETE) == 0;
    if (std::optional<StartFilter> built =
            StartFilter::build(pattern, anchored_code.get(), match_context.get()))
      filter = std::make_unique<const StartFilter>(std::move(*built));
  }
};

namespace {

// A rule's pattern compiled, and its replace text as the pieces of its template.
struct CompiledRule {
  std::string pattern;
  uint32_t options;
  Pcre2Ptr<pcre2_code, pcre2_code_free> code;
  ParsedTemplate pieces;
};

// Throws FailureError for an invalid pattern or template.
CompiledRule compile_rule(const Rule& rule, PatternText text) {
  CompiledRule compiled;
  const bool literal = text == PatternText::literal;
  compiled.pattern = literal ? escaped_literal(rule.find) : rule.find;
  compiled.options = kCompileOptions | (rule.match_case ? 0 : PCRE2_CASELESS);
  compiled.code.reset(compile(compiled.pattern, compiled.options, true));
  pcre2_code* code = compiled.code.get();
  if (literal) {
    if (!rule.replace.empty()) {
      TemplatePiece piece;
      piece.text = rule.replace;
      compiled.pieces.push_back(std::move(piece));
    }
  } else if (is_numbering_template(rule.replace)) {
    compiled.pieces = parse_numbering_template(rule.replace);
  } else {
    uint32_t capture_count = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &capture_count);
    compiled.pieces = parse_substitution_template(
        rule.replace, static_cast<int>(capture_count), [code](std::string_view name) {
          const std::string key(name);
          const int n =
              pcre2_substring_number_from_name(code, reinterpret_cast<PCRE2_SPTR>(key.c_str()));
          return n < 0 ? -1 : n;
        });
  }
  return compiled;
}

}  // namespace

void check_pattern_rule(const Rule& rule, PatternText text) {
  compile_rule(rule, text);
}

PatternRule::PatternRule(const Rule& rule, PatternTuning tuning, PatternText text)
    : impl_(std::make_unique<Impl>()) {
  CompiledRule compiled = compile_rule(rule, text);
  impl_->pattern = std::move(compiled.pattern);
  impl_->options = compiled.options;
  impl_->whole_word = rule.whole_word;
  impl_->tuning = tuning;
  impl_->code = std::move(compiled.code);
  impl_->pieces = std::move(compiled.pieces);
  pcre2_code* code = impl_->code.get();
  impl_->jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
  if (rule.whole_word) {
    impl_->word_match_data.reset(pcre2_match_data_create(1, nullptr));
    if (!word_character_code() || !impl_->word_match_data) throw FailureError(OutOfMemory{});
  }

  impl_->match_data.reset(pcre2_match_data_create_from_pattern(code, nullptr));
  impl_->match_context.reset(pcre2_match_context_create(nullptr));
  pcre2_match_context* context = impl_->match_context.get();
  pcre2_set_match_limit(context, kMatchLimit);
  pcre2_set_depth_limit(context, kDepthLimit);
  pcre2_set_heap_limit(context, kHeapLimitKiB);
  if (!impl_->match_data || !context) throw FailureError(OutOfMemory{});
}

PatternRule::~PatternRule() = default;
PatternRule::PatternRule(PatternRule&&) noexcept = default;
PatternRule& PatternRule::operator=(PatternRule&&) noexcept = default;

std::size_t PatternRule::matches() const noexcept { return impl_->matches; }

std::optional<std::string> PatternRule::apply(std::string_view text, ProgressHook* progress,
                                              bool goes_on) {
  constexpr size_t kReportEvery = 4 << 20;
  size_t next_report = kReportEvery;
  impl_->matches = 0;
  // The thread's stack, given once for the whole text rather than asked for at every
  // match (without one, the JIT uses a small stack of its own).
  if (impl_->jit) pcre2_jit_stack_assign(impl_->match_context.get(), nullptr, thread_jit_stack());
  impl_->prepare_filter(text.size());
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  pcre2_match_data* match_data = impl_->match_data.get();
  const StartFilter* filter = impl_->filter.get();
  // With a start filter, every attempt is anchored at a place the filter picked; without
  // one, the engine walks the text itself. Both find the same matches.
  const pcre2_code* code = filter ? impl_->anchored_code.get() : impl_->code.get();
  const bool jit = filter ? impl_->anchored_jit : impl_->jit;
  std::string out;
  bool matched = false;
  size_t copied_to = 0;  // text before this offset is in out already
  size_t offset = 0;
  bool after_empty = false;
  long long number = 1;
  const size_t last_start = goes_on ? text.size() - 1 : text.size();  // where a match may begin
  while (offset <= last_start && !(goes_on && text.empty())) {
    if (progress && offset >= next_report) {
      if (!progress->reached(offset, text.size())) return std::nullopt;  // given up
      next_report = offset + kReportEvery;
    }
    // After an empty match the next one must not be empty at the same place; after a
    // non-empty match an empty one right at its end is allowed.
    const uint32_t options = after_empty ? PCRE2_NOTEMPTY_ATSTART : 0;
    const size_t at = filter && !after_empty ? filter->next_candidate(text, offset) : offset;
    // The working text is valid UTF-8 by construction, so the check is skipped (the JIT
    // entry makes none): it would otherwise rescan the whole text on every call.
    const int rc = jit ? pcre2_jit_match(code, subject, text.size(), at, options, match_data,
                                         impl_->match_context.get())
                       : pcre2_match(code, subject, text.size(), at, options | PCRE2_NO_UTF_CHECK,
                                     match_data, impl_->match_context.get());
    if (rc == PCRE2_ERROR_NOMATCH) {
      if (!filter || at >= text.size()) break;
      offset = at + utf8_length(static_cast<unsigned char>(text[at]));
      after_empty = false;
      continue;
    }
    if (rc < 0) throw match_failure(rc);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_data);
    const size_t start = ovector[0];
    const size_t end = ovector[1];
    if (start < copied_to || end < start) throw FailureError(UnsupportedMatch{});
    if (start > last_start) break;  // at the end of a text that goes on
    if (impl_->whole_word &&
        !stands_as_whole_word(text, start, end, impl_->word_match_data.get())) {
      // Not a whole word: passed over, and the search goes on one character after its start.
      if (start >= text.size()) break;
      offset = start + utf8_length(static_cast<unsigned char>(text[start]));
      after_empty = false;
      continue;
    }
    if (!matched) {
      reserve_large(out, text.size() + text.size() / 16);
      matched = true;
    }
    out.append(text.substr(copied_to, start - copied_to));
    expand_template(out, impl_->pieces, text, ovector, rc, number++);
    ++impl_->matches;
    if (out.size() > impl_->tuning.max_text) {
      throw FailureError(TextTooLong{impl_->tuning.max_text});
    }
    copied_to = end;
    after_empty = start == end;
    offset = end;
  }
  if (!matched) return std::nullopt;
  out.append(text.substr(copied_to));
  return out;
}

namespace {

bool is_ascii_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The pattern half of rule_keeps_to_lines: a walk over its text that knows only what it
// can vouch for.
bool pattern_keeps_to_lines(std::string_view p) {
  bool in_class = false;
  // In a class: the character a "-" would begin a range from, or -1 where there is none
  // (a class escape such as \d, or the class just opened).
  int range_from = -1;
  for (size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\n' || c == '\r') return false;
    if (c == '\\') {
      if (++i == p.size()) return false;
      const char e = p[i];
      if (e == '\n' || e == '\r') return false;
      if (!is_ascii_alnum(e)) {  // escaped punctuation (or a byte of a character)
        range_from = static_cast<unsigned char>(e);
        continue;
      }
      if (e >= '1' && e <= '9' && !in_class) {
        if (i + 1 < p.size() && p[i + 1] >= '0' && p[i + 1] <= '9') return false;
        continue;  // a back reference matches what its group did
      }
      if (std::string_view(in_class ? "dwtefa" : "dwbBtefa").find(e) == std::string_view::npos)
        return false;
      switch (e) {
        case 't': range_from = '\t'; break;
        case 'e': range_from = 0x1b; break;
        case 'f': range_from = '\f'; break;
        case 'a': range_from = '\a'; break;
        default: range_from = -1; break;
      }
      continue;
    }
    if (in_class) {
      if (c == ']') {
        in_class = false;
        continue;
      }
      if (c == '[' && i + 1 < p.size() && p[i + 1] == ':') return false;
      // A range that begins at or below CR may run over LF and CR ("[\t-z]" does).
      if (c == '-' && range_from >= 0 && i + 1 < p.size() && p[i + 1] != ']') {
        if (range_from <= '\r') return false;
        range_from = -1;  // past a range a "-" stands for itself
        continue;
      }
      range_from = static_cast<unsigned char>(c);
      continue;
    }
    switch (c) {
      case '.':
      case '$':
        return false;
      case '[':
        if (i + 1 < p.size() && p[i + 1] == '^') return false;
        in_class = true;
        range_from = -1;
        if (i + 1 < p.size() && p[i + 1] == ']') {  // a "]" first is one of the class
          ++i;
          range_from = ']';
        }
        break;
      case '(':
        if (i + 1 < p.size() && p[i + 1] == '*') return false;
        if (i + 1 < p.size() && p[i + 1] == '?') {
          if (i + 2 >= p.size() || std::string_view(":=!").find(p[i + 2]) == std::string_view::npos)
            return false;
        }
        break;
      default:
        break;
    }
  }
  return !in_class;
}

}  // namespace

bool rule_keeps_to_lines(const Rule& rule, PatternText text) {
  if (text == PatternText::literal) return rule.find.find_first_of("\r\n") == std::string::npos;
  return !is_numbering_template(rule.replace) && pattern_keeps_to_lines(rule.find);
}

bool rule_makes_pattern_stage(const Rule& rule, SearchMode mode) {
  if (is_skipped(rule) || rule.convert) return false;
  return mode_in_run(rule, mode) == SearchMode::pattern || !rule.match_case || rule.whole_word;
}

std::size_t compiled_patterns_estimate(const RuleSet& rules, SearchMode mode) {
  // About 2 KiB for a short pattern (1.2 KiB of it JIT code), growing with its length.
  constexpr std::size_t kPerRule = 1024;
  constexpr std::size_t kPerPatternByte = 96;
  std::size_t total = 0;
  for (const Rule& rule : rules) {
    if (!rule_makes_pattern_stage(rule, mode)) continue;
    total += kPerRule + kPerPatternByte * rule.find.size();
  }
  return total;
}

std::string replace_pattern(std::string_view text, const Rule& rule) {
  PatternRule compiled(rule);
  auto replaced = compiled.apply(text);
  return replaced ? std::move(*replaced) : std::string(text);
}

}  // namespace quillmere
