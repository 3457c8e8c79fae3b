// Telling a binary file from a text file by its first bytes.
#include "text/binary_text.h"

namespace quillmere {

bool looks_binary(std::string_view head, std::uint64_t file_size) noexcept {
  std::size_t nuls[2] = {0, 0};  // by the parity of their offset
  for (std::size_t at = 0; at < head.size(); ++at) {
    if (head[at] == '\0') ++nuls[at % 2];
  }
  if (nuls[0] + nuls[1] == 0) return false;
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) return false;
  if (file_size % 2 != 0 || (nuls[0] != 0 && nuls[1] != 0)) return true;
  const std::size_t code_units = head.size() / 2;
  // At least 1 %: nuls * 100 >= code units.
  return (nuls[0] + nuls[1]) * 100 < code_units;
}

}  // namespace quillmere
