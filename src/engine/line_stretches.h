// Big files read in stretches of whole lines that several threads work on at once: each
// stretch is decoded, its line breaks unified and taken through the rules on its own, and
// the results are handed on in the file's order. A stretch ends just after an LF, where no
// character of UTF-8 or of the legacy sets is cut, and the rules that may work this way hold
// no line break in their find texts, so that no occurrence spans two stretches.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/decoding.h"
#include "fs/file_io.h"
#include "text/nul_parity.h"

namespace quillmere {

// From this size on a file is read in stretches, where its receiver can take them.
inline constexpr std::size_t kStretchedFrom = std::size_t{4} << 20;

// What one stretch came to.
struct StretchResult {
  std::string_view bytes;  // the result: the copy's bytes when as_is, else working text
  bool as_is = false;      // bytes are UTF-8 with CR LF line breaks, the copy's form
  bool differs = false;    // the rules changed the text
  // Replacements by rule: a rule's place in the rule set and how many, the rules that
  // replaced anything only.
  std::vector<std::pair<std::size_t, std::size_t>> counts;
  std::string room;                 // where the work may put its result, kept for the next
};

// The work on the text a receiver does, stretch by stretch.
class StretchWork {
 public:
  virtual ~StretchWork() = default;
  // Whether UTF-8 bytes whose line breaks are all CR LF are the result as they stand (no
  // rule to go through, a copy in UTF-8 with CR LF).
  virtual bool takes_crlf_bytes() const = 0;
  // On any thread, for several stretches at once: a stretch's text (UTF-8, LF line breaks)
  // through the rules, into result.
  virtual void work(std::string_view text, StretchResult& result) const = 0;
  // On the reading thread, stretch after stretch in the file's order, with how much of the
  // file had been read before it (0 to 1). False when the file is given up.
  virtual bool take(const StretchResult& result, double fraction) = 0;
};

// Reads the rest of `file` in `encoding` (UTF-8 or a legacy set) in stretches. `first` holds
// the bytes read already past a byte-order mark, the first of the text; `read` how many the
// file had given so far. The census, when there is one, counts every byte from `first` on.
// Returns false when a stretch turns out not to decode (the ones before it were taken),
// true once all were taken or take() gave up. Throws what reading, the work or take() throws.
bool read_in_stretches(FileReader& file, std::string_view first, std::size_t read,
                       Encoding encoding, StretchWork& work, NulCensus* census);

}  // namespace quillmere
