// One file through the run: decode, apply every rule, write the output copy.
#include "engine/file_converter.h"

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/extended_escapes.h"
#include "engine/file_io.h"
#include "engine/output_copy.h"
#include "engine/pattern_replace.h"
#include "engine/plain_replace.h"
#include "engine/text_file_reader.h"

namespace quillmere {

namespace {

bool is_skipped(const Rule& rule) { return rule.find.empty() || rule.replace.empty(); }

// The pattern rules of a run, each compiled or with the failure that kept it from compiling.
class CompiledRules {
 public:
  explicit CompiledRules(const RuleSet& rules) {
    slots_.reserve(rules.size());
    for (const Rule& rule : rules) {
      if (is_skipped(rule)) {
        slots_.emplace_back(std::monostate{});
        continue;
      }
      try {
        slots_.emplace_back(std::in_place_type<PatternRule>, rule);
      } catch (const PatternError& e) {
        slots_.emplace_back(e.failure());
      }
    }
  }

  // Applies every rule to the unchanged text. A new text is made only once a rule
  // matches; returns it, or nothing when no rule matched at all.
  std::optional<std::string> apply(const std::string& unchanged) {
    std::optional<std::string> working;
    for (auto& slot : slots_) {
      if (std::holds_alternative<std::monostate>(slot)) continue;
      if (const auto* failure = std::get_if<Failure>(&slot)) throw FailureError(*failure);
      if (auto replaced = std::get<PatternRule>(slot).apply(working ? *working : unchanged))
        working = std::move(*replaced);
    }
    return working;
  }

 private:
  std::vector<std::variant<std::monostate, PatternRule, Failure>> slots_;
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

// Plain rules run as a chain of streams over the unchanged text, straight into the
// output copy: the text goes through memory once, whatever the number of rules, and no
// second copy of it is kept. Returns whether the rules changed it. Every rule applies.
bool write_with_plain_rules(const std::string& output_path, std::string_view unchanged,
                            bool utf8_bom, const RuleSet& rules) {
  OutputCopyWriter writer(output_path, utf8_bom);
  ChangeTracker tracker(unchanged, writer);
  PlainRuleChain chain(rules, tracker);
  constexpr size_t kPiece = 64 * 1024;
  for (size_t at = 0; at < unchanged.size(); at += kPiece) chain.write(unchanged.substr(at, kPiece));
  chain.finish();
  return tracker.differs();
}

}  // namespace

// Extended rules as the plain rules they stand for. A rule whose escapes are invalid fails
// every file, since every file reaches every rule.
struct ExpandedRules {
  explicit ExpandedRules(const RuleSet& written) {
    for (size_t i = 0; i < written.size() && !failure; ++i) {
      if (is_skipped(written[i])) continue;  // empty as written
      try {
        rules.push_back({expand_extended_escapes(written[i].find),
                         expand_extended_escapes(written[i].replace)});
      } catch (const FailureError& e) {
        failure = e.failure();
        failure->number = static_cast<long long>(i + 1);
      }
    }
  }
  RuleSet rules;
  std::optional<Failure> failure;
};

struct FileConverter::Impl {
  Impl(const RuleSet& rule_set, const ConversionOptions& run_options)
      : rules(rule_set), options(run_options) {
    if (options.mode == SearchMode::pattern) compiled.emplace(rules);
    if (options.mode == SearchMode::extended) expanded.emplace(rules);
    if (options.mode == SearchMode::plain) {
      for (const Rule& rule : rules) {
        if (!is_skipped(rule)) plain_rules.push_back(rule);
      }
    }
  }

  const RuleSet& rules;
  ConversionOptions options;
  std::optional<CompiledRules> compiled;
  std::optional<ExpandedRules> expanded;
  RuleSet plain_rules;  // without the rules that are skipped

  FileOutcome convert(const std::string& path, const std::string& output_path) {
    if (!path_exists(path)) return {path, FileResult::missing, std::nullopt};
    if (options.output_folder && !is_directory(*options.output_folder))
      throw FailureError({FailureKind::output_folder_missing, *options.output_folder, {}, 0});
    auto decoded = read_text_file(path);
    if (!decoded) return {path, FileResult::undecodable, std::nullopt};
    const std::string& unchanged = decoded->text;
    bool changed = false;
    if (compiled) {
      const std::optional<std::string> working = compiled->apply(unchanged);
      write_output_copy(output_path, working ? *working : unchanged, decoded->utf8_bom);
      changed = working && *working != unchanged;
    } else {
      if (expanded && expanded->failure) throw FailureError(*expanded->failure);
      changed = write_with_plain_rules(output_path, unchanged, decoded->utf8_bom,
                                       expanded ? expanded->rules : plain_rules);
    }
    return {path, changed ? FileResult::changed : FileResult::unchanged, std::nullopt};
  }
};

FileConverter::FileConverter(const RuleSet& rules, const ConversionOptions& options)
    : impl_(std::make_unique<Impl>(rules, options)) {}

FileConverter::~FileConverter() = default;

FileOutcome FileConverter::convert(const std::string& path, const std::string& copy_path) noexcept {
  try {
    try {
      return impl_->convert(path, copy_path);
    } catch (const std::exception& e) {
      return {path, FileResult::failed, failure_of(e)};
    } catch (...) {
      return {path, FileResult::failed, Failure{}};
    }
  } catch (...) {  // no memory left even for the outcome
    return {{}, FileResult::failed, std::nullopt};
  }
}

}  // namespace quillmere
