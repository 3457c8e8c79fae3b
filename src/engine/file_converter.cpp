// One file through the run: decode, apply every rule, write the output copy.
#include "engine/file_converter.h"

#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/extended_escapes.h"
#include "engine/file_io.h"
#include "engine/output_copy.h"
#include "engine/pattern_replace.h"
#include "engine/plain_replace.h"
#include "engine/plain_rule_filter.h"
#include "engine/stream_change_check.h"
#include "engine/text_file_reader.h"

namespace quillmere {

namespace {

bool is_skipped(const Rule& rule) {
  return rule.find.empty() || rule.replace.empty();
}

// A rule's own failure, naming the rule (`index` from 0).
Failure failure_of_rule(Failure failure, size_t index, const Rule& rule) {
  failure.rule = index + 1;
  failure.rule_find = rule.find;
  return failure;
}

// The progress of one rule after the other as the progress of the whole file.
class RuleProgress : public ProgressHook {
 public:
  RuleProgress(FileWatch* watch, size_t rules) : watch_(watch), rules_(rules) {}
  void reached(size_t done, size_t total) override {
    if (watch_ && total != 0 && rules_ != 0) {
      watch_->progress((static_cast<double>(rule_) + static_cast<double>(done) / total) / rules_);
    }
  }
  void next_rule() { ++rule_; }

 private:
  FileWatch* watch_;
  size_t rules_;
  size_t rule_ = 0;
};

// The pattern rules of a run, each compiled or with the failure that kept it from compiling.
class CompiledRules {
 public:
  explicit CompiledRules(const RuleSet& rules) : rules_(rules) {
    slots_.reserve(rules.size());
    for (size_t i = 0; i < rules.size(); ++i) {
      const Rule& rule = rules[i];
      if (is_skipped(rule)) {
        slots_.emplace_back(std::monostate{});
        continue;
      }
      try {
        slots_.emplace_back(std::in_place_type<PatternRule>, rule);
      } catch (const PatternError& e) {
        slots_.emplace_back(std::make_unique<const Failure>(failure_of_rule(e.failure(), i, rule)));
      }
    }
  }

  // Applies every rule to the unchanged text, counting each rule's replacements into
  // `counts` (one per rule). A new text is made only once a rule matches; returns it, or
  // nothing when no rule matched at all.
  std::optional<std::string> apply(const std::string& unchanged, std::vector<size_t>& counts,
                                   FileWatch* watch) {
    std::optional<std::string> working;
    size_t active = 0;
    for (const auto& slot : slots_) active += std::holds_alternative<PatternRule>(slot) ? 1 : 0;
    RuleProgress progress(watch, active);
    for (size_t i = 0; i < slots_.size(); ++i) {
      auto& slot = slots_[i];
      if (std::holds_alternative<std::monostate>(slot)) continue;
      if (const auto* failure = std::get_if<std::unique_ptr<const Failure>>(&slot))
        throw FailureError(**failure);
      PatternRule& rule = std::get<PatternRule>(slot);
      try {
        if (auto replaced = rule.apply(working ? *working : unchanged, watch ? &progress : nullptr))
          working = std::move(*replaced);
      } catch (const PatternError& e) {  // while matching: the rule is named as well
        throw FailureError(failure_of_rule(e.failure(), i, rules_[i]));
      }
      counts[i] = rule.matches();
      progress.next_rule();
    }
    return working;
  }

 private:
  const RuleSet& rules_;
  // A failure is kept on the heap: a slot for each of a million rules stays small.
  std::vector<std::variant<std::monostate, PatternRule, std::unique_ptr<const Failure>>> slots_;
};

// Lets the text go: a dry run keeps only what the text tracker sees.
class NoSink : public TextSink {
 public:
  void write(std::string_view) override {}
  void finish() override {}
};

// Compares the text streaming through with the unchanged text, and passes it on.
class ChangeTracker : public TextSink {
 public:
  ChangeTracker(std::string_view unchanged, TextSink& next) : unchanged_(unchanged), next_(next) {}

  void write(std::string_view piece) override {
    if (!differs_) {
      differs_ = piece.size() > unchanged_.size() - seen_ ||
                 std::memcmp(unchanged_.data() + seen_, piece.data(), piece.size()) != 0;
    }
    seen_ += piece.size();
    next_.write(piece);
  }

  void finish() override {
    differs_ = differs_ || seen_ != unchanged_.size();
    next_.finish();
  }

  bool differs() const { return differs_; }

 private:
  std::string_view unchanged_;
  TextSink& next_;
  size_t seen_ = 0;
  bool differs_ = false;
};

// Where the streamed text goes: the output copy, a string for the watch, both or neither.
class PlainOutput : public TextSink {
 public:
  PlainOutput(const std::string& output_path, bool utf8_bom, bool write, std::string* kept) {
    if (write) writer_.emplace(output_path, utf8_bom);
    if (kept) kept_.emplace(*kept);
  }
  void write(std::string_view piece) override {
    if (writer_) writer_->write(piece);
    if (kept_) kept_->write(piece);
  }
  void finish() override {
    if (writer_) writer_->finish();
  }

 private:
  std::optional<OutputCopyWriter> writer_;
  std::optional<StringSink> kept_;
};

// Plain rules, with the filter that picks those that can apply to a text.
struct PlainRules {
  PlainRules(RuleSet plain, std::vector<size_t> in_rule_set)
      : rules(std::move(plain)), indices(std::move(in_rule_set)), filter(rules) {}
  RuleSet rules;
  std::vector<size_t> indices;  // of each rule in the rule set
  PlainRuleFilter filter;
};

// Plain rules run as a chain of streams over the unchanged text, straight into the
// output copy: the text goes through memory once, whatever the number of rules, and no
// second copy of it is kept (unless `kept` asks for the result). Only the rules that can
// apply to this text take part: a rule whose find text never occurs costs a share of one
// look through the text, not a stage. Returns whether the rules changed it; each rule's
// count of replacements goes into counts[indices[k]].
bool stream_plain_rules(PlainOutput& output, std::string_view unchanged, const PlainRules& plain,
                        std::vector<size_t>& counts, FileWatch* watch) {
  const std::vector<bool> can_apply = plain.filter.rules_that_can_apply(unchanged);
  RuleSet rules;
  std::vector<size_t> indices;
  for (size_t k = 0; k < plain.rules.size(); ++k) {
    if (!can_apply[k]) continue;
    rules.push_back(plain.rules[k]);
    indices.push_back(plain.indices[k]);
  }
  ChangeTracker tracker(unchanged, output);
  PlainRuleChain chain(rules, tracker);
  constexpr size_t kPiece = 64 * 1024;
  for (size_t at = 0; at < unchanged.size(); at += kPiece) {
    chain.write(unchanged.substr(at, kPiece));
    if (watch) watch->progress(static_cast<double>(at) / static_cast<double>(unchanged.size()));
  }
  chain.finish();
  const std::vector<size_t> made = chain.replacements();
  for (size_t k = 0; k < made.size() && k < indices.size(); ++k) counts[indices[k]] = made[k];
  return tracker.differs();
}

// Up to this many plain rules, a UTF-8 file goes through them as it is read, and nothing of
// it is kept whole; a rule whose find text never occurs then costs the look of its own
// stage. With more rules the text is read whole first, so that the rules that can apply to
// it are picked before the chain is built.
constexpr size_t kStreamedRules = 8;

// Plain rules over a UTF-8 file as its pieces are read: the chain is built once the file
// is known to begin with a byte-order mark or not, and each piece goes in as it comes.
// Destroyed before finish(), it leaves no copy behind (the file was not UTF-8 after all).
class StreamedPlainRun : public Utf8TextReceiver {
 public:
  StreamedPlainRun(const std::string& output_path, bool write, const PlainRules& plain,
                   FileWatch* watch)
      : output_path_(output_path), write_(write), plain_(plain), watch_(watch) {}

  void begin(bool utf8_bom) override {
    utf8_bom_ = utf8_bom;
    output_.emplace(output_path_, utf8_bom, write_, nullptr);
    check_.emplace(*output_);
    chain_.emplace(plain_.rules, *check_);
  }

  void piece(std::string_view text, double fraction) override {
    check_->went_in(text);
    chain_->write(text);
    check_->gone_through();
    if (watch_) watch_->progress(fraction);
  }

  // Returns whether the rules changed the text; each rule's count of replacements goes
  // into counts at its place in the rule set.
  bool finish(std::vector<size_t>& counts) {
    chain_->finish();
    const std::vector<size_t> made = chain_->replacements();
    for (size_t k = 0; k < made.size() && k < plain_.indices.size(); ++k)
      counts[plain_.indices[k]] = made[k];
    return check_->differs();
  }

  bool utf8_bom() const { return utf8_bom_; }

 private:
  const std::string& output_path_;
  bool write_;
  const PlainRules& plain_;
  FileWatch* watch_;
  bool utf8_bom_ = false;
  std::optional<PlainOutput> output_;
  std::optional<StreamChangeCheck> check_;
  std::optional<PlainRuleChain> chain_;
};

}  // namespace

// Extended rules as the plain rules they stand for. A rule whose escapes are invalid fails
// every file, since every file reaches every rule.
struct ExpandedRules {
  explicit ExpandedRules(const RuleSet& written) {
    RuleSet rules;
    std::vector<size_t> indices;
    for (size_t i = 0; i < written.size() && !failure; ++i) {
      if (is_skipped(written[i])) continue;  // empty as written
      try {
        Rule expanded{expand_extended_escapes(written[i].find),
                      expand_extended_escapes(written[i].replace)};
        if (expanded.find.empty()) continue;
        rules.push_back(std::move(expanded));
        indices.push_back(i);
      } catch (const FailureError& e) {
        failure = failure_of_rule(e.failure(), i, written[i]);
      }
    }
    if (!failure) plain.emplace(std::move(rules), std::move(indices));
  }
  std::optional<PlainRules> plain;  // without a failure
  std::optional<Failure> failure;
};

namespace {

// The plain or extended rules of a rule set with their filter, made once for all the
// converters that work with the same rules at the same time: they only read them, and
// with a million rules each converter's own would cost its share of memory and time again.
struct SharedPlainRules {
  SearchMode mode = SearchMode::plain;
  RuleSet source;
  std::optional<ExpandedRules> expanded;  // extended
  std::optional<PlainRules> plain;        // plain, without the rules that are skipped
};

std::shared_ptr<const SharedPlainRules> shared_plain_rules(const RuleSet& rules, SearchMode mode) {
  static std::mutex mutex;
  static std::weak_ptr<const SharedPlainRules> last;
  const std::lock_guard lock(mutex);
  if (auto made = last.lock(); made && made->mode == mode && made->source == rules) return made;
  auto made = std::make_shared<SharedPlainRules>();
  made->mode = mode;
  made->source = rules;
  if (mode == SearchMode::extended) {
    made->expanded.emplace(rules);
  } else {
    RuleSet kept;
    std::vector<size_t> indices;
    for (size_t i = 0; i < rules.size(); ++i) {
      if (is_skipped(rules[i])) continue;
      kept.push_back(rules[i]);
      indices.push_back(i);
    }
    made->plain.emplace(std::move(kept), std::move(indices));
  }
  last = made;
  return made;
}

}  // namespace

struct FileConverter::Impl {
  Impl(const RuleSet& rule_set, const ConversionOptions& run_options)
      : rules(rule_set), options(run_options) {
    if (options.mode == SearchMode::pattern) {
      compiled.emplace(rules);
    } else {
      shared = shared_plain_rules(rules, options.mode);
      expanded = shared->expanded ? &*shared->expanded : nullptr;
      plain = shared->plain ? &*shared->plain : nullptr;
    }
  }

  const RuleSet& rules;
  ConversionOptions options;
  std::optional<CompiledRules> compiled;
  std::shared_ptr<const SharedPlainRules> shared;
  const ExpandedRules* expanded = nullptr;
  const PlainRules* plain = nullptr;

  FileOutcome convert(const std::string& path, const std::string& output_path, FileWatch* watch) {
    if (!path_exists(path)) return {path, FileResult::missing, std::nullopt};
    if (options.output_folder && !is_directory(*options.output_folder))
      throw FailureError({FailureKind::output_folder_missing, *options.output_folder, {}, 0});
    const bool wants_texts = watch && watch->wants_texts();
    FileOutcome outcome{path, FileResult::unchanged, std::nullopt};
    outcome.replacements_by_rule.assign(rules.size(), 0);
    const PlainRules* streamed = expanded ? (expanded->plain ? &*expanded->plain : nullptr)
                                          : plain;
    if (streamed && !wants_texts && streamed->rules.size() <= kStreamedRules) {
      // UTF-8 and then GBK, the first two of the read order, are read as they stream by;
      // a run that finds the file is neither leaves nothing behind.
      for (const bool utf8 : {true, false}) {
        StreamedPlainRun run(output_path, options.write_copies, *streamed, watch);
        if (!(utf8 ? stream_utf8_text_file(path, run) : stream_gbk_text_file(path, run))) continue;
        if (!utf8) {
          outcome.encoding = ReadEncoding::gbk;
        } else {
          outcome.encoding = run.utf8_bom() ? ReadEncoding::utf8_bom : ReadEncoding::utf8;
        }
        if (run.finish(outcome.replacements_by_rule)) outcome.result = FileResult::changed;
        return outcome;
      }
    }
    auto decoded = read_text_file(path);
    if (!decoded) return {path, FileResult::undecodable, std::nullopt};
    outcome.encoding = read_encoding_of(*decoded);
    const std::string& unchanged = decoded->text;
    bool changed = false;
    if (compiled) {
      const std::optional<std::string> working =
          compiled->apply(unchanged, outcome.replacements_by_rule, watch);
      const std::string& result = working ? *working : unchanged;
      if (options.write_copies) write_output_copy(output_path, result, decoded->utf8_bom);
      if (wants_texts) watch->texts(unchanged, result);
      changed = working && *working != unchanged;
    } else {
      if (expanded && expanded->failure) throw FailureError(*expanded->failure);
      std::string result;
      PlainOutput output(output_path, decoded->utf8_bom, options.write_copies,
                         wants_texts ? &result : nullptr);
      changed = stream_plain_rules(output, unchanged, expanded ? *expanded->plain : *plain,
                                   outcome.replacements_by_rule, watch);
      if (wants_texts) watch->texts(unchanged, result);
    }
    if (changed) outcome.result = FileResult::changed;
    return outcome;
  }
};

FileConverter::FileConverter(const RuleSet& rules, const ConversionOptions& options)
    : impl_(std::make_unique<Impl>(rules, options)) {}

FileConverter::~FileConverter() = default;

FileOutcome FileConverter::convert(const std::string& path, const std::string& copy_path,
                                   FileWatch* watch) {
  try {
    try {
      return impl_->convert(path, copy_path, watch);
    } catch (const ConversionStopped&) {
      throw;
    } catch (const std::exception& e) {
      return {path, FileResult::failed, failure_of(e)};
    } catch (...) {
      return {path, FileResult::failed, Failure{}};
    }
  } catch (const ConversionStopped&) {  // from the inner handler
    throw;
  } catch (...) {  // no memory left even for the outcome
    return {{}, FileResult::failed, std::nullopt};
  }
}

}  // namespace quillmere
