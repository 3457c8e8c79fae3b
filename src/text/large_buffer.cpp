// Large text buffers backed by huge pages where the system offers them.
#include "text/large_buffer.h"

#include <algorithm>
#include <cstdint>

#include "text/work_pool.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quillmere {

void reserve_large(std::string& s, std::size_t capacity) {
  s.reserve(capacity);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHugePage = 2u << 20;
  if (s.capacity() < 2 * kHugePage) return;
  // Only whole huge pages inside the allocation can be advised.
  const auto begin = reinterpret_cast<std::uintptr_t>(s.data());
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + s.capacity()) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
  // The system clears every new page as it is first written, on the thread that writes it:
  // for a buffer of many megabytes that is a good part of the time a whole text takes. The
  // pool's threads fault the pages in beforehand, each a slice (nothing when the system
  // cannot: the pages then come as they are written).
  constexpr std::size_t kPopulatedFrom = std::size_t{16} << 20;
  constexpr std::uintptr_t kSlice = 4u << 20;
  if (last - first < kPopulatedFrom) return;
  TaskGroup group(WorkPool::shared());
  for (std::uintptr_t at = first; at < last; at += kSlice) {
    const std::uintptr_t size = std::min<std::uintptr_t>(kSlice, last - at);
    group.run([at, size] { madvise(reinterpret_cast<void*>(at), size, MADV_POPULATE_WRITE); });
  }
  group.wait();
#endif
#endif
}

}  // namespace quillmere
