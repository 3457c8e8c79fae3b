// Files replaced as a whole: the temporary names and what every platform does alike (the
// creation, the writes and the commit in atomic_file_writer_posix.cpp and
// atomic_file_writer_windows.cpp).
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

#include "fs/file_io.h"
#include "fs/file_io_detail.h"

namespace quillmere {

bool is_temporary_file_name(std::string_view file_name) noexcept {
  const size_t mark = file_name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view digits = file_name.substr(mark + kTemporaryMark.size());
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// The numbers of temporary names: drawn at random once, then one after the other, so that
// a run over thousands of files does not seed a generator for each. A name another
// process took already is passed over.
uint64_t fs_detail::next_temporary_number() {
  static std::atomic<uint64_t> next = [] {
    std::random_device seed;
    return static_cast<uint64_t>(seed()) << 32 | seed();
  }();
  return next.fetch_add(1, std::memory_order_relaxed);
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void replace_file_atomically(std::string_view utf8_path, std::string_view bytes) {
  AtomicFileWriter out(utf8_path, true);
  out.write(bytes);
  out.commit();
}

}  // namespace quillmere
