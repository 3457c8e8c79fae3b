// Whether a streamed text came out as it went in.
#include "engine/stream_change_check.h"

#include <algorithm>
#include <cstring>

namespace quillmere {

namespace {

// Compares the start of `a` with the start of `b` as far as both go and drops it from
// both; false where they differ.
bool same_start(std::string_view& a, std::string_view& b) {
  const size_t n = std::min(a.size(), b.size());
  if (n != 0 && a.data() != b.data() && std::memcmp(a.data(), b.data(), n) != 0) return false;
  a.remove_prefix(n);
  b.remove_prefix(n);
  return true;
}

}  // namespace

void StreamChangeCheck::went_in(std::string_view piece) {
  if (differs_) return;
  input_ = piece;
  if (ahead_.empty()) return;
  std::string_view ahead(ahead_);
  if (!same_start(ahead, input_)) {
    differs_ = true;
    ahead_.clear();
    return;
  }
  ahead_.erase(0, ahead_.size() - ahead.size());
}

void StreamChangeCheck::went_in_whole(std::string_view text) {
  went_in(text);
  whole_input_ = true;
}

void StreamChangeCheck::gone_through() {
  if (differs_ || input_.empty()) return;
  held_input_.erase(0, held_at_);
  held_at_ = 0;
  held_input_.append(input_);
  input_ = {};
}

// Output is compared with the input held from earlier pieces, then with the current piece;
// what is left of it is ahead of the input.
void StreamChangeCheck::compare(std::string_view& out) {
  if (held_at_ < held_input_.size()) {
    std::string_view held = std::string_view(held_input_).substr(held_at_);
    const size_t before = held.size();
    if (!same_start(held, out)) {
      differs_ = true;
      return;
    }
    held_at_ += before - held.size();
    if (!held.empty()) return;  // out is used up
  }
  if (!same_start(input_, out) || (whole_input_ && !out.empty())) {
    differs_ = true;
    return;
  }
  ahead_.append(out);
}

void StreamChangeCheck::check(std::string_view piece) {
  if (!differs_) {
    std::string_view out = piece;
    if (!ahead_.empty()) {
      ahead_.append(out);  // the input is behind already
    } else {
      compare(out);
    }
    if (differs_) {
      held_input_.clear();
      held_at_ = 0;
      ahead_.clear();
      input_ = {};
    }
  }
}

void StreamChangeCheck::write(std::string_view piece) {
  check(piece);
  next_.write(piece);
}

void StreamChangeCheck::write_whole(std::string_view text) {
  check(text);
  next_.write_whole(text);
}

void StreamChangeCheck::finish() {
  differs_ = differs_ || !ahead_.empty() || !input_.empty() || held_at_ < held_input_.size();
  next_.finish();
}

}  // namespace quillmere
