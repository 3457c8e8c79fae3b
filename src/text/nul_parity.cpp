// UTF-16 without a byte-order mark, told by the parity of the NUL bytes' offsets.
#include "text/nul_parity.h"

#include <cstring>

namespace quillmere {

void NulCensus::add(std::string_view piece) {
  for (std::size_t i = 0; i < piece.size() && size_ + i < 2; ++i)
    first_[size_ + i] = static_cast<unsigned char>(piece[i]);
  const char* const begin = piece.data();
  const char* const end = begin + piece.size();
  for (const char* p = begin; p < end; ++p) {
    p = static_cast<const char*>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
    if (!p) break;
    if ((size_ + static_cast<std::uint64_t>(p - begin)) % 2 == 0)
      ++at_even_;
    else
      ++at_odd_;
  }
  size_ += piece.size();
}

void NulCensus::append(const NulCensus& later) {
  for (std::uint64_t i = 0; i < later.size_ && size_ + i < 2; ++i) first_[size_ + i] = later.first_[i];
  // The later bytes' offsets are theirs plus size_: an odd size_ swaps the parities.
  const bool swap = size_ % 2 != 0;
  at_even_ += swap ? later.at_odd_ : later.at_even_;
  at_odd_ += swap ? later.at_even_ : later.at_odd_;
  size_ += later.size_;
}

std::optional<Utf16ByteOrder> NulCensus::utf16_order() const {
  if (size_ == 0 || size_ % 2 != 0) return std::nullopt;
  if ((first_[0] == 0xFF && first_[1] == 0xFE) || (first_[0] == 0xFE && first_[1] == 0xFF))
    return std::nullopt;
  if ((at_even_ != 0) == (at_odd_ != 0)) return std::nullopt;  // none, or at both parities
  const std::uint64_t nuls = at_even_ + at_odd_;
  if (nuls * 100 < size_ / 2) return std::nullopt;
  return at_odd_ != 0 ? Utf16ByteOrder::little_endian : Utf16ByteOrder::big_endian;
}

std::optional<Utf16ByteOrder> utf16_order_by_nuls(std::string_view bytes) {
  NulCensus census;
  census.add(bytes);
  return census.utf16_order();
}

}  // namespace quillmere
