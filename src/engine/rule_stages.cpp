// The stage list of a rule set and its stages: plain chains, pattern stages, failing rules.
#include "engine/rule_stages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/chinese_converter.h"
#include "engine/extended_escapes.h"
#include "engine/pattern_replace.h"
#include "engine/plain_replace.h"
#include "engine/plain_rule_filter.h"
#include "text/large_buffer.h"
#include "text/work_pool.h"

namespace quillmere {

std::vector<RuleKind> rule_kinds(const RuleSet& rules, const ConversionOptions& options) {
  std::vector<RuleKind> kinds;
  kinds.reserve(rules.size());
  for (const Rule& rule : rules) {
    const SearchMode mode = mode_in_run(rule, options.mode);
    kinds.push_back(mode == SearchMode::pattern    ? RuleKind::pattern
                    : mode == SearchMode::extended ? RuleKind::extended
                                                   : RuleKind::plain);
  }
  return kinds;
}

namespace {

// A rule's own failure, naming the rule (`index` from 0).
Failure failure_of_rule(Failure failure, size_t index, const Rule& rule) {
  failure.rule = FailingRule{index + 1, rule.find};
  return failure;
}

// Plain rules (extended ones expanded), with the shared look when there are too many to
// stream.
struct PlainChainPlan {
  // Each rule's texts: the rule set's own (it outlives the plan), or for an extended rule
  // its expanded ones, kept in `expanded`, whose texts stay where they are as it grows.
  std::vector<std::string_view> finds;
  std::vector<std::string_view> replaces;
  std::deque<std::string> expanded;
  std::vector<size_t> indices;  // of each rule in the rule set
  // The rules as a chain takes them, for a chain that streams; a buffering chain makes
  // those that apply to a text only (a glossary's others cost no copy of their texts).
  RuleSet rules;
  std::optional<PlainRuleFilter> filter;
  bool buffers() const { return indices.size() > StageList::kStreamedRules; }
  Rule rule(size_t k) const { return Rule{std::string(finds[k]), std::string(replaces[k])}; }
  // The rules the shared look finds can apply to `text`; their places in the rule set go
  // into `places`.
  RuleSet applying_to(std::string_view text, std::vector<size_t>& places) const {
    RuleSet applying;
    for (const std::uint32_t k : filter->applying_rules(text)) {
      applying.push_back(rule(k));
      places.push_back(indices[k]);
    }
    return applying;
  }
};

// More of one pattern rule, for the pool's threads to apply it to the stretches of a big
// text at once: each compiled the first time a thread needs one, then lent again.
class SpareRules {
 public:
  SpareRules(Rule rule, PatternText text) : rule_(std::move(rule)), text_(text) {}
  std::unique_ptr<PatternRule> take() {
    {
      const std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        std::unique_ptr<PatternRule> spare = std::move(free_.back());
        free_.pop_back();
        return spare;
      }
    }
    return std::make_unique<PatternRule>(rule_, PatternTuning{}, text_);
  }
  void give_back(std::unique_ptr<PatternRule> spare) {
    const std::lock_guard lock(mutex_);
    free_.push_back(std::move(spare));
  }

 private:
  Rule rule_;
  PatternText text_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<PatternRule>> free_;
};

struct PatternPlan {
  std::vector<PatternRule> rules;
  std::vector<size_t> indices;
  const RuleSet* written = nullptr;  // the rule set, to name a rule that fails while matching
  // How each rule was compiled, and whether it keeps to lines (rule_keeps_to_lines).
  static constexpr std::uint8_t kKeepsToLines = 1, kExtended = 2, kPattern = 4;
  std::vector<std::uint8_t> forms;
  // The spares of a rule that keeps to lines, made the first time a big text needs them (a
  // million rules would otherwise hold a copy of their texts each, for nothing).
  std::vector<std::unique_ptr<SpareRules>> spares;

  SpareRules* spares_for(size_t k) {
    if ((forms[k] & kKeepsToLines) == 0) return nullptr;
    if (spares.size() < forms.size()) spares.resize(forms.size());
    if (!spares[k]) {
      Rule literal = (*written)[indices[k]];
      if ((forms[k] & kExtended) != 0) {
        literal.find = expand_extended_escapes(literal.find);
        literal.replace = expand_extended_escapes(literal.replace);
      }
      spares[k] = std::make_unique<SpareRules>(
          std::move(literal), (forms[k] & kPattern) != 0 ? PatternText::pattern : PatternText::literal);
    }
    return spares[k].get();
  }
};

struct FailedRulePlan {
  Failure failure;
  size_t index;
};

// One conversion rule, with its loaded configuration.
struct ChineseConversionPlan {
  std::shared_ptr<const ChineseConverter> converter;
  size_t index;
};

// The text a buffering stage works on: its own copy of the pieces, or the whole text
// another kept.
class WholeInput {
 public:
  explicit WholeInput(size_t size_hint) : size_hint_(size_hint) {}
  void append(std::string_view piece) {
    if (kept_.empty()) reserve_large(kept_, size_hint_ + 8);
    kept_.append(piece);
  }
  void adopt(std::string_view text) {
    whole_ = text;
    adopted_ = true;
  }
  std::string_view text() const { return adopted_ ? whole_ : std::string_view(kept_); }

 private:
  size_t size_hint_;
  std::string kept_;
  std::string_view whole_;
  bool adopted_ = false;
};

// A stage that works on the whole text: it keeps what comes to it until finish(), and then
// hands its result on to `next_`.
class WholeTextStage : public RuleStage {
 public:
  bool buffers() const override { return true; }
  void write(std::string_view piece) override { input_.append(piece); }
  void write_whole(std::string_view text) override { input_.adopt(text); }

 protected:
  WholeTextStage(TextSink& next, ProgressPart progress, size_t size_hint)
      : next_(next), progress_(progress), input_(size_hint) {}

  TextSink& next_;
  ProgressPart progress_;
  WholeInput input_;
};

// Up to kStreamedRules plain rules, each a stage of a chain the text streams through.
class StreamedPlainStage : public RuleStage {
 public:
  StreamedPlainStage(const PlainChainPlan& plan, TextSink& next)
      : plan_(plan), chain_(plan.rules, next) {}
  bool buffers() const override { return false; }
  void write(std::string_view piece) override { chain_.write(piece); }
  void finish() override { chain_.finish(); }
  void count_into(std::vector<size_t>& by_rule) const override {
    const std::vector<size_t> made = chain_.replacements();
    for (size_t k = 0; k < made.size() && k < plan_.indices.size(); ++k)
      by_rule[plan_.indices[k]] = made[k];
  }

 private:
  const PlainChainPlan& plan_;
  PlainRuleChain chain_;
};

// More plain rules: the whole text first, so that only the rules that can apply to it
// take part. It then goes through their chain in pieces, as a streamed text does, and
// no second copy of it is made.
class BufferedPlainStage : public WholeTextStage {
 public:
  BufferedPlainStage(const PlainChainPlan& plan, TextSink& next, ProgressPart progress,
                     size_t size_hint)
      : WholeTextStage(next, progress, size_hint), plan_(plan) {}
  void finish() override {
    const std::string_view text = input_.text();
    const RuleSet rules = plan_.applying_to(text, applied_);
    PlainRuleChain chain(rules, next_);
    constexpr size_t kPiece = 64 * 1024;
    for (size_t at = 0; at < text.size(); at += kPiece) {
      chain.write(text.substr(at, kPiece));
      if (!progress_.reached(static_cast<double>(at) / static_cast<double>(text.size())))
        return;  // the file is given up
    }
    chain.finish();
    made_ = chain.replacements();
  }

  void count_into(std::vector<size_t>& by_rule) const override {
    for (size_t k = 0; k < made_.size() && k < applied_.size(); ++k)
      by_rule[applied_[k]] = made_[k];
  }

 private:
  const PlainChainPlan& plan_;
  std::vector<size_t> applied_;  // the rules that took part, by their place in the rule set
  std::vector<size_t> made_;
};

// The progress of one pattern rule after the other as the stage's.
class PatternProgress : public ProgressHook {
 public:
  PatternProgress(ProgressPart part, size_t rules) : part_(part), rules_(rules) {}
  bool reached(size_t done, size_t total) override {
    if (total != 0 && rules_ != 0 &&
        !part_.reached((static_cast<double>(rule_) + static_cast<double>(done) / total) / rules_))
      given_up_ = true;
    return !given_up_;
  }
  void next_rule() { ++rule_; }
  bool given_up() const { return given_up_; }

 private:
  ProgressPart part_;
  size_t rules_;
  size_t rule_ = 0;
  bool given_up_ = false;
};

// From this size on, a rule that keeps to lines works on a text's stretches of whole lines
// on the pool's threads at once.
constexpr size_t kStretchedText = size_t{4} << 20;

// A text's stretches of whole lines after a rule, each its own result or as it was.
struct StretchedText {
  std::vector<std::string_view> stretches;
  std::vector<std::optional<std::string>> results;
  size_t matches = 0;

  bool matched() const {
    return std::any_of(results.begin(), results.end(), [](const auto& r) { return r.has_value(); });
  }
  std::string_view piece(size_t i) const {
    return results[i] ? std::string_view(*results[i]) : stretches[i];
  }
  std::string joined() const {
    size_t size = 0;
    for (size_t i = 0; i < stretches.size(); ++i) size += piece(i).size();
    std::string text;
    reserve_large(text, size);
    for (size_t i = 0; i < stretches.size(); ++i) text.append(piece(i));
    return text;
  }
};

// The rule on each stretch of whole lines of `text` at once, with a spare for each.
StretchedText apply_in_stretches(SpareRules& spares, std::string_view text) {
  WorkPool& pool = WorkPool::shared();
  // Large enough for a stretch to be worth a start filter of its own (built from 1 MiB on).
  const size_t stretch = std::max<size_t>(text.size() / (2 * pool.workers()), size_t{5} << 18);
  StretchedText out;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.size();
    if (text.size() - at > stretch) {
      const size_t lf = text.find('\n', at + stretch - 1);
      if (lf != std::string_view::npos) end = lf + 1;
    }
    out.stretches.push_back(text.substr(at, end - at));
    at = end;
  }
  out.results.resize(out.stretches.size());
  std::vector<size_t> counts(out.stretches.size(), 0);
  {
    TaskGroup group(pool);
    for (size_t i = 0; i < out.stretches.size(); ++i) {
      group.run([&, i] {
        std::unique_ptr<PatternRule> rule = spares.take();
        out.results[i] = rule->apply(out.stretches[i], nullptr, i + 1 < out.stretches.size());
        counts[i] = rule->matches();
        spares.give_back(std::move(rule));
      });
    }
    group.wait();
  }
  size_t size = 0;
  for (size_t i = 0; i < out.stretches.size(); ++i) {
    out.matches += counts[i];
    size += out.piece(i).size();
  }
  if (size > PatternTuning{}.max_text) throw FailureError(TextTooLong{PatternTuning{}.max_text});
  return out;
}

// Pattern rules one after the other on the whole text. A new text is made only once a
// rule matches; the last one (or the text as it came) goes on whole.
class PatternStage : public WholeTextStage {
 public:
  PatternStage(PatternPlan& plan, TextSink& next, ProgressPart progress, size_t size_hint)
      : WholeTextStage(next, progress, size_hint), plan_(plan) {}
  void finish() override {
    PatternProgress progress(progress_, plan_.rules.size());
    for (size_t k = 0; k < plan_.rules.size(); ++k) {
      PatternRule& rule = plan_.rules[k];
      const std::string_view text = working_ ? std::string_view(*working_) : input_.text();
      size_t matches = 0;
      try {
        std::optional<std::string> replaced;
        SpareRules* spares = text.size() >= kStretchedText ? plan_.spares_for(k) : nullptr;
        if (spares) {
          StretchedText stretched = apply_in_stretches(*spares, text);
          matches = stretched.matches;
          // Done with the rule; the whole file is done only once it is written.
          if (!progress.reached(text.size() - 1, text.size())) return;  // the file is given up
          // The last rule's stretches go on as they are, not joined first.
          if (k + 1 == plan_.rules.size() && stretched.matched()) {
            last_ = std::move(stretched);
          } else if (stretched.matched()) {
            replaced = stretched.joined();
          }
        } else {
          replaced = rule.apply(text, progress_.heard() ? &progress : nullptr);
          matches = rule.matches();
        }
        if (replaced) working_ = std::move(*replaced);
      } catch (const FailureError& e) {  // while matching: the rule is named as well
        throw FailureError(
            failure_of_rule(e.failure(), plan_.indices[k], (*plan_.written)[plan_.indices[k]]));
      }
      if (progress.given_up()) return;  // the file is given up
      made_.push_back(matches);
      progress.next_rule();
    }
    if (last_) {
      for (size_t i = 0; i < last_->stretches.size(); ++i) next_.write(last_->piece(i));
    } else {
      next_.write_whole(working_ ? std::string_view(*working_) : input_.text());
    }
    next_.finish();
  }

  void count_into(std::vector<size_t>& by_rule) const override {
    for (size_t k = 0; k < made_.size(); ++k) by_rule[plan_.indices[k]] = made_[k];
  }

 private:
  PatternPlan& plan_;
  std::optional<std::string> working_;
  std::optional<StretchedText> last_;  // the last rule's result, where it was stretched
  std::vector<size_t> made_;
};

// A conversion rule on the whole text; its count is the lines it changed.
class ChineseConversionStage : public WholeTextStage {
 public:
  ChineseConversionStage(const ChineseConversionPlan& plan, TextSink& next, ProgressPart progress,
                         size_t size_hint)
      : WholeTextStage(next, progress, size_hint), plan_(plan) {}
  void finish() override {
    converted_ =
        plan_.converter->convert_counting(input_.text(), progress_.heard() ? &progress_ : nullptr);
    if (!converted_) return;  // the file is given up
    next_.write_whole(converted_->text);
    next_.finish();
  }

  void count_into(std::vector<size_t>& by_rule) const override {
    if (converted_) by_rule[plan_.index] = converted_->changed_lines;
  }

 private:
  const ChineseConversionPlan& plan_;
  std::optional<ChineseConverter::Converted> converted_;
};

// A rule that cannot work: what comes to it is dropped, and the file fails once all of it
// has come (a file that fits no encoding is undecodable first).
class FailedRuleStage : public RuleStage {
 public:
  explicit FailedRuleStage(const FailedRulePlan& plan) : plan_(plan) {}
  bool buffers() const override { return false; }
  void write(std::string_view) override {}
  void finish() override { throw FailureError(plan_.failure); }
  void count_into(std::vector<size_t>&) const override {}

 private:
  const FailedRulePlan& plan_;
};

}  // namespace

struct StageList::Plan {
  std::variant<PlainChainPlan, PatternPlan, FailedRulePlan, ChineseConversionPlan> stage;

  StageKind kind() const {
    if (std::holds_alternative<PlainChainPlan>(stage)) return StageKind::plain_chain;
    if (std::holds_alternative<PatternPlan>(stage)) return StageKind::pattern;
    if (std::holds_alternative<ChineseConversionPlan>(stage)) return StageKind::chinese_conversion;
    return StageKind::failed_rule;
  }
  bool buffers() const {
    if (const auto* plain = std::get_if<PlainChainPlan>(&stage)) return plain->buffers();
    return std::holds_alternative<PatternPlan>(stage) ||
           std::holds_alternative<ChineseConversionPlan>(stage);
  }
};

struct StageList::Plans {
  std::vector<std::unique_ptr<Plan>> stages;
  // What a list made for all was made from: the rule set (it outlives every list made from
  // it, and so this one) and the rules' kinds.
  const RuleSet* source = nullptr;
  std::vector<RuleKind> kinds;
  bool splits_at_lines = false;
  // Tells this list from every other the process made, also one made later at the same place.
  std::uint64_t id = next_id();

  static std::uint64_t next_id() {
    static std::atomic<std::uint64_t> made{0};
    return ++made;
  }

  Plans(const RuleSet& rules, const std::vector<RuleKind>& rule_kinds);
};

StageList::Plans::Plans(const RuleSet& rules, const std::vector<RuleKind>& rule_kinds) {
  // A plain chain is made with room for every rule left (a glossary's hundred thousand
  // rules then go in without moving), and gives back much room it did not take once the
  // next stage starts or the list is done.
  const auto give_back = [](PlainChainPlan& plain) {
    if (plain.indices.capacity() - plain.indices.size() <= plain.indices.size() / 8) return;
    plain.finds.shrink_to_fit();
    plain.replaces.shrink_to_fit();
    plain.indices.shrink_to_fit();
  };
  auto push = [&](Plan plan) {
    if (!stages.empty()) {
      if (auto* plain = std::get_if<PlainChainPlan>(&stages.back()->stage)) give_back(*plain);
    }
    stages.push_back(std::make_unique<Plan>(std::move(plan)));
  };
  // The plan of the kind asked for at the end of the list: the last one, or a new one.
  auto last = [&]<typename Kind>(std::in_place_type_t<Kind>) -> Kind& {
    if (stages.empty() || !std::holds_alternative<Kind>(stages.back()->stage)) push(Plan{Kind{}});
    return std::get<Kind>(stages.back()->stage);
  };
  auto fail = [&](Failure failure, size_t index) {
    push(Plan{FailedRulePlan{std::move(failure), index}});
  };
  for (size_t i = 0; i < rules.size(); ++i) {
    const Rule& rule = rules[i];
    if (is_skipped(rule)) continue;
    if (rule.convert) {  // a stage of its own: the rules around it are split by it
      try {
        push(Plan{ChineseConversionPlan{ChineseConverter::of(*rule.convert), i}});
      } catch (const FailureError& e) {
        fail(failure_of_rule(e.failure(), i, rule), i);
        break;
      }
      continue;
    }
    // The texts the rule works with: extended escapes expanded.
    const bool extended = rule_kinds[i] == RuleKind::extended;
    std::string expanded_find;
    std::string expanded_replace;
    if (extended) {
      try {
        expanded_find = expand_extended_escapes(rule.find);
        expanded_replace = expand_extended_escapes(rule.replace);
      } catch (const FailureError& e) {
        fail(failure_of_rule(e.failure(), i, rule), i);
        break;  // no later rule is reached
      }
      if (expanded_find.empty()) continue;
    }
    // Patterns, and literal texts matched case-insensitively or as whole words, are
    // compiled; the plain chain takes literal texts as they are.
    const bool pattern = rule_kinds[i] == RuleKind::pattern;
    if (pattern || !rule.match_case || rule.whole_word) {
      try {
        Rule literal = rule;
        if (extended) {
          literal.find = std::move(expanded_find);
          literal.replace = std::move(expanded_replace);
        }
        const PatternText text = pattern ? PatternText::pattern : PatternText::literal;
        PatternRule compiled(literal, {}, text);
        PatternPlan& plan = last(std::in_place_type<PatternPlan>);
        plan.rules.push_back(std::move(compiled));
        plan.indices.push_back(i);
        plan.written = &rules;
        plan.forms.push_back(static_cast<std::uint8_t>(
            (rule_keeps_to_lines(literal, text) ? PatternPlan::kKeepsToLines : 0) |
            (extended ? PatternPlan::kExtended : 0) | (pattern ? PatternPlan::kPattern : 0)));
      } catch (const FailureError& e) {
        fail(failure_of_rule(e.failure(), i, rule), i);
        break;
      }
      continue;
    }
    PlainChainPlan& plan = last(std::in_place_type<PlainChainPlan>);
    if (plan.indices.empty()) {
      plan.finds.reserve(rules.size() - i);
      plan.replaces.reserve(rules.size() - i);
      plan.indices.reserve(rules.size() - i);
    }
    if (extended) {
      plan.finds.push_back(plan.expanded.emplace_back(std::move(expanded_find)));
      plan.replaces.push_back(plan.expanded.emplace_back(std::move(expanded_replace)));
    } else {
      plan.finds.push_back(rule.find);
      plan.replaces.push_back(rule.replace);
    }
    plan.indices.push_back(i);
  }
  for (auto& plan : stages) {
    auto* plain = std::get_if<PlainChainPlan>(&plan->stage);
    if (!plain) continue;
    give_back(*plain);
    if (plain->buffers()) {
      plain->filter.emplace(plain->finds, plain->replaces);
    } else {
      for (size_t k = 0; k < plain->indices.size(); ++k) plain->rules.push_back(plain->rule(k));
    }
  }
  splits_at_lines =
      stages.empty() ||
      (stages.size() == 1 && std::holds_alternative<PlainChainPlan>(stages.front()->stage) &&
       std::none_of(std::get<PlainChainPlan>(stages.front()->stage).finds.begin(),
                    std::get<PlainChainPlan>(stages.front()->stage).finds.end(),
                    [](std::string_view find) {
                      // Short texts: a look at each byte costs less than a search for each
                      // line break.
                      return std::any_of(find.begin(), find.end(),
                                         [](char c) { return c == '\n' || c == '\r'; });
                    }));
}

StageList::StageList(const RuleSet& rules, const std::vector<RuleKind>& kinds) {
  bool any_pattern = false;
  for (size_t i = 0; i < rules.size() && i < kinds.size(); ++i) {
    const Rule& rule = rules[i];
    any_pattern = any_pattern || (!is_skipped(rule) && (kinds[i] == RuleKind::pattern ||
                                                        !rule.match_case || rule.whole_word));
  }
  if (any_pattern) {  // compiled rules keep the state of their last match: one list each
    plans_ = std::make_shared<Plans>(rules, kinds);
    return;
  }
  static std::mutex mutex;
  static std::weak_ptr<Plans> last;
  const std::lock_guard lock(mutex);
  // Only the very rule set the list was made from: another one may be gone before the
  // lists that would share it.
  if (auto made = last.lock(); made && made->source == &rules && made->kinds == kinds) {
    plans_ = std::move(made);
    return;
  }
  plans_ = std::make_shared<Plans>(rules, kinds);
  plans_->source = &rules;
  plans_->kinds = kinds;
  last = plans_;
}

StageList::~StageList() = default;

std::vector<StageList::Outline> StageList::outline() const {
  std::vector<Outline> outline;
  for (const auto& plan : plans_->stages) {
    Outline stage{plan->kind(), {}, plan->buffers()};
    std::visit(
        [&](const auto& p) {
          using Kind = std::decay_t<decltype(p)>;
          if constexpr (std::is_same_v<Kind, FailedRulePlan> ||
                        std::is_same_v<Kind, ChineseConversionPlan>) {
            stage.rules = {p.index};
          } else {
            stage.rules = p.indices;
          }
        },
        plan->stage);
    outline.push_back(std::move(stage));
  }
  return outline;
}

bool StageList::splits_at_lines() const { return plans_->splits_at_lines; }

namespace {

// Hands a kept chain's text on to the stretch at hand.
class ForwardingSink : public TextSink {
 public:
  void write(std::string_view piece) override { to->write(piece); }
  void finish() override { to->finish(); }
  TextSink* to = nullptr;
};

// The chain of a list without the shared look, kept by each thread for the next stretch
// of the same list: a finished chain takes a new text, and its stages keep their buffers
// (new ones for every stretch would be memory the system clears each time).
struct KeptChain {
  std::uint64_t list = 0;
  ForwardingSink forward;
  std::unique_ptr<PlainRuleChain> chain;
};

}  // namespace

void StageList::run_stretch(std::string_view text, TextSink& end,
                            RuleCounts& made_by_rule) const {
  if (plans_->stages.empty()) {
    end.write(text);
    end.finish();
    return;
  }
  const PlainChainPlan& plan = std::get<PlainChainPlan>(plans_->stages.front()->stage);
  if (!plan.filter) {
    thread_local KeptChain kept;
    if (kept.list != plans_->id || !kept.chain) {
      kept.chain.reset();
      kept.chain = std::make_unique<PlainRuleChain>(plan.rules, kept.forward);
      kept.list = plans_->id;
    }
    kept.forward.to = &end;
    const std::vector<size_t> before = kept.chain->replacements();
    try {
      kept.chain->write(text);
      kept.chain->finish();
    } catch (...) {
      kept.chain.reset();  // part-way through: not to be used again
      throw;
    }
    const std::vector<size_t> after = kept.chain->replacements();
    for (size_t k = 0; k < after.size() && k < plan.indices.size(); ++k)
      if (after[k] != before[k]) made_by_rule.emplace_back(plan.indices[k], after[k] - before[k]);
    return;
  }
  std::vector<size_t> places;
  PlainRuleChain chain(plan.applying_to(text, places), end);
  chain.write(text);
  chain.finish();
  const std::vector<size_t> made = chain.replacements();
  for (size_t k = 0; k < made.size() && k < places.size(); ++k)
    if (made[k] != 0) made_by_rule.emplace_back(places[k], made[k]);
}

FileStages StageList::build(TextSink& end, FileWatch* watch, size_t size_hint) {
  // Every buffering stage reports its own share of the progress, and the source's feeding
  // one share while the first stage streams (then it is what the file waits for).
  const std::vector<std::unique_ptr<Plan>>& plans = plans_->stages;
  size_t parts = plans.empty() || !plans.front()->buffers() ? 1 : 0;
  for (const auto& plan : plans) parts += plan->buffers() ? 1 : 0;
  const double share = 1.0 / static_cast<double>(parts);
  FileStages file;
  size_t part = parts;  // the parts are handed out from the end, as the stages are built
  auto next_part = [&] {
    --part;
    return ProgressPart(watch, static_cast<double>(part) * share, share);
  };
  file.stages.resize(plans.size());
  TextSink* next = &end;
  for (size_t k = plans.size(); k-- > 0;) {
    Plan& plan = *plans[k];
    if (auto* plain = std::get_if<PlainChainPlan>(&plan.stage)) {
      if (plain->buffers()) {
        file.stages[k] =
            std::make_unique<BufferedPlainStage>(*plain, *next, next_part(), size_hint);
      } else {
        file.stages[k] = std::make_unique<StreamedPlainStage>(*plain, *next);
      }
    } else if (auto* pattern = std::get_if<PatternPlan>(&plan.stage)) {
      file.stages[k] = std::make_unique<PatternStage>(*pattern, *next, next_part(), size_hint);
    } else if (auto* chinese = std::get_if<ChineseConversionPlan>(&plan.stage)) {
      file.stages[k] =
          std::make_unique<ChineseConversionStage>(*chinese, *next, next_part(), size_hint);
    } else {
      file.stages[k] = std::make_unique<FailedRuleStage>(std::get<FailedRulePlan>(plan.stage));
    }
    next = file.stages[k].get();
  }
  if (part == 1) file.feed = next_part();
  return file;
}

}  // namespace quillmere
