// Plain replacement: exact, case-sensitive, left to right without overlap.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rule.h"
#include "engine/text_sink.h"

namespace quillmere {

// Position of the first occurrence of needle at or after from, or npos.
std::size_t find_text(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Every occurrence of find (not empty) replaced by replace: the replaced copy, or nothing
// when find does not occur.
std::optional<std::string> replace_plain_copy(std::string_view text, std::string_view find,
                                              std::string_view replace);

// What a stage settled from one piece: up to two runs of text, valid until the stage is
// called again.
struct SettledText {
  std::string_view runs[2];
  std::size_t count = 0;
  // How much of the piece the step took; less than all of it only when the result would
  // have grown past the stage's bound: the rest is to be handed in again.
  std::size_t consumed = 0;

  void add(std::string_view run) {
    if (!run.empty()) runs[count++] = run;
  }
};

// One plain rule on a text that arrives in pieces: every occurrence, left to right without
// overlap, is replaced, also one that spans pieces. Each step hands back what is settled;
// a stretch of the piece in which the find text does not occur is handed back where it
// lies, not copied.
class PlainReplaceStage {
 public:
  // A step settles about this much at most (one occurrence more when a single replacement
  // is longer), so that a rule that makes the text grow a thousandfold needs no more
  // memory than that.
  static constexpr std::size_t kStepBound = 1 << 20;

  PlainReplaceStage(std::string_view find, std::string_view replace,
                    std::size_t step_bound = kStepBound);
  // `last`: no more text follows; everything held back is settled.
  SettledText step(std::string_view piece, bool last);
  // How many occurrences were replaced so far.
  std::size_t replacements() const noexcept { return replacements_; }

 private:
  std::string_view process(std::string_view data, bool last, std::size_t out_from,
                           std::size_t& consumed);
  // The result buffer keeps this much room beyond what is asked for: the copies in whole
  // blocks of 32 bytes may write past the end of what they copy.
  static constexpr std::size_t kSpare = 64;
  void ensure_room(std::size_t size);
  std::size_t emit(std::size_t used, std::string_view text);
  std::size_t emit_in_blocks(std::size_t used, const char* from, std::size_t size,
                             std::size_t readable);

  std::string find_;
  std::string replace_;
  std::size_t step_bound_;
  std::string replace_block_;  // replace_ followed by zeros up to kSpare bytes
  // A short find text of which no two occurrences can overlap, replaced by one of the same
  // length or a shorter one: the occurrences are replaced 32 bytes at a time with few or no
  // branches (where the processor has AVX2).
  enum class Dense { no, same_length, shrinking };
  Dense dense_ = Dense::no;
  std::string pending_;  // the end of the text so far, not settled yet
  std::string out_;      // room for each step's result, reused
  std::size_t replacements_ = 0;
};

// Plain rules one after the other over a text that arrives in pieces, in one pass, into
// `sink`. However many rules there are, the work goes on in constant stack depth.
class PlainRuleChain : public TextSink {
 public:
  // Rules with an empty find text are left out (there is nothing to look for); an empty
  // replace text removes what is found.
  PlainRuleChain(const RuleSet& rules, TextSink& sink,
                 std::size_t step_bound = PlainReplaceStage::kStepBound);
  void write(std::string_view piece) override;
  void finish() override;
  // How many occurrences each rule with a find text replaced so far, in rule order.
  std::vector<std::size_t> replacements() const;

 private:
  void push(std::size_t stage, std::string_view text, bool last);

  std::vector<PlainReplaceStage> stages_;
  TextSink& sink_;
  struct Work {
    std::size_t stage;
    std::string_view text;
    bool last;
  };
  std::vector<Work> work_;  // runs still to go through the stages from `stage` on
};

}  // namespace quillmere
