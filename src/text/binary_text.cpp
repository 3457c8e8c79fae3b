// Telling a binary file from a text file by its first bytes.
#include "text/binary_text.h"

#include "text/nul_parity.h"

namespace quillmere {

// The NUL rule is the read order's own (nul_parity.h), on the first bytes only: a file the
// reader would take for UTF-16 is text.
bool looks_binary(std::string_view head, std::uint64_t file_size) noexcept {
  if (head.find('\0') == std::string_view::npos) return false;
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) return false;
  if (file_size % 2 != 0) return true;
  NulCensus census;
  census.add(head.substr(0, head.size() / 2 * 2));
  return !census.utf16_order().has_value();
}

}  // namespace quillmere
