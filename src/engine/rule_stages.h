// The rules of a run as the stages of a file's conversion: how each rule is read, the stage
// list a rule set makes (worked out once per converter), and the stages built from it for
// each file.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/file_converter.h"
#include "engine/rule.h"
#include "engine/text_sink.h"

namespace quillmere {

// Replacements by rule: a rule's place in the rule set and how many it made.
using RuleCounts = std::vector<std::pair<std::size_t, std::size_t>>;

// How one rule's texts are read.
enum class RuleKind { plain, extended, pattern };

// Each rule's kind: its own mode, or the run's for a rule without one.
std::vector<RuleKind> rule_kinds(const RuleSet& rules, const ConversionOptions& options);

// What a stage does with the text.
enum class StageKind {
  plain_chain,         // consecutive plain and extended rules, one after the other in one pass
  pattern,             // consecutive pattern rules, on the whole text
  chinese_conversion,  // one conversion rule, on the whole text
  failed_rule,         // a rule that cannot work (a pattern that does not compile, a bad escape):
                       // fails the file once its text has come through the stages before
};

// A file's share of the progress that one part of its conversion reports: that part's
// fractions from 0 to 1 become [from, from + share) of the file's.
class ProgressPart {
 public:
  ProgressPart() = default;
  ProgressPart(FileWatch* watch, double from, double share)
      : watch_(watch), from_(from), share_(share) {}
  // False when the watch gives the file up: the part stops at once.
  bool reached(double fraction) const {
    return !watch_ || watch_->progress(from_ + share_ * fraction);
  }
  bool heard() const { return watch_ != nullptr; }

 private:
  FileWatch* watch_ = nullptr;
  double from_ = 0;
  double share_ = 0;
};

// One stage of a file's conversion: takes the text of the stage before (or of the source)
// and writes its own into the next. Built anew for every encoding a file is tried in.
class RuleStage : public TextSink {
 public:
  // Whether the stage takes the whole text before it hands anything on.
  virtual bool buffers() const = 0;
  // After finish(): how many replacements each of its rules made, at the rules' places.
  virtual void count_into(std::vector<std::size_t>& by_rule) const = 0;
};

// The stages of one file, first to last, and the share of the progress the source's
// feeding reports (all of it while no stage buffers, none when the first one does).
struct FileStages {
  std::vector<std::unique_ptr<RuleStage>> stages;
  ProgressPart feed;
  bool first_buffers() const { return !stages.empty() && stages.front()->buffers(); }
};

// The stage list of a rule set: consecutive plain and extended rules make one plain chain
// (which streams up to kStreamedRules rules and with more buffers the text to pick, by one
// shared look, the rules that can apply to it), consecutive pattern rules one pattern
// stage, a conversion rule a stage of its own (its configuration loaded once), a rule that
// cannot work (or a configuration that does not load) a failing stage, after which nothing is
// reached. Rules are compiled and expanded, and the shared look made ready, once. A list without
// pattern rules is made once for all the lists of the same rule set (the same object, with the
// same kinds) that exist at the same time (the converters of one run): they only read it, and with a million rules each one's own would
// cost its share of memory and time again. Not thread-safe; the rule set must outlive it.
class StageList {
 public:
  // Up to this many plain rules stream through their chain as the text is read; with more,
  // a rule whose find text never occurs would cost a stage's look of its own.
  static constexpr std::size_t kStreamedRules = 8;

  StageList(const RuleSet& rules, const std::vector<RuleKind>& kinds);
  ~StageList();
  StageList(const StageList&) = delete;
  StageList& operator=(const StageList&) = delete;

  struct Outline {
    StageKind kind;
    std::vector<std::size_t> rules;  // their places in the rule set
    bool buffers;

    friend bool operator==(const Outline&, const Outline&) = default;
  };
  std::vector<Outline> outline() const;

  // The stages for one file's text of about `size_hint` bytes, the last writing into `end`.
  FileStages build(TextSink& end, FileWatch* watch, std::size_t size_hint);

  // Whether a text cut after any of its LFs may go through the stages stretch by stretch,
  // each on its own, with the same result: only plain rules whose find texts hold no line
  // break (no occurrence then spans an LF, and the LF stays), none at all too.
  bool splits_at_lines() const;
  // One such stretch through the stages into `end` (finished), on any thread, at the same
  // time as others; the rules that replaced anything go into `made` with how often, by
  // their places in the rule set (a list of a glossary's hundred thousand counts for every
  // stretch would cost more than the stretch). With more than kStreamedRules rules, the
  // shared look picks the rules that can apply to the stretch.
  void run_stretch(std::string_view text, TextSink& end, RuleCounts& made) const;

 private:
  struct Plan;
  struct Plans;
  std::shared_ptr<Plans> plans_;
};

}  // namespace quillmere
