// Line alignment: which lines of a text stand against which lines of its replaced form,
// found as stretches of lines that differ between lines on which both sides agree.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace quillmere {

// Lines that agree on both sides are matched in order. From the first lines that differ,
// the next kLineDiffWindow lines of each side are aligned exactly (a longest common
// subsequence of lines), and the stretches found are taken up to the last agreement before
// the final quarter of the window, whose alignment may still change with the lines beyond
// it; the next window starts from there.
inline constexpr std::size_t kLineDiffWindow = 4096;
// An exact alignment of a window that takes more lines removed and inserted than this is
// given up; a window of an eighth of the lines, whose alignment always stays within this
// bound, is aligned instead (for the next kLineDiffWindow lines).
inline constexpr std::size_t kLineDiffMaxEdits = 1024;
// Where the exact alignment finds no agreement in its window, a differing
// stretch ends where the sides agree again within this many lines on each side (the
// smallest total skip). Without such a point within reach, the current lines are taken as
// a pair and the search goes on from the next ones.
inline constexpr std::size_t kLineResyncReach = 256;

// One stretch of consecutive lines in which the two texts differ.
struct AlignedStretch {
  std::size_t before_first = 0;  // 1-based number of its first line in before
  std::size_t after_first = 0;   // likewise in after
  std::string_view before;       // its lines of before with their line breaks (may be empty)
  std::string_view after;        // its lines of after likewise
  std::size_t before_count = 0;  // how many lines `before` holds
  std::size_t after_count = 0;   // how many lines `after` holds
};

// The stretches in which two texts differ, in the order of the texts. Both texts are
// UTF-8 with "\n" as their line break and must outlive the alignment; a line agrees with
// another when both have the same text and both or neither end in a line break.
class LineAlignment {
 public:
  LineAlignment(std::string_view before, std::string_view after);
  ~LineAlignment();
  LineAlignment(const LineAlignment&) = delete;
  LineAlignment& operator=(const LineAlignment&) = delete;

  // Moves past the lines on which both sides agree, found by comparing the bytes of the
  // rest of both texts. False when both texts end there.
  bool skip_agreeing_lines();

  // The stretch from the lines that differ, where skip_agreeing_lines left the sides, to
  // where they agree again (or both end), or until it holds `room` lines or more on one
  // side (a step to a place where they agree again can take it past `room`). Moves past it.
  AlignedStretch next_stretch(std::size_t room);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillmere
