// Working buffers kept by each thread between files: a run over thousands of small files
// would otherwise take fresh memory from the system for each one (and fault its pages in).
#pragma once

#include <cstddef>
#include <memory>

namespace quillmere {

// A buffer of at least `size` bytes, its contents undefined: one the thread let go of
// before when there is one large enough, else a new one. Destroyed, it is kept for the
// thread's next buffer (a few at most; more are freed).
class ReusedBuffer {
 public:
  explicit ReusedBuffer(std::size_t size);
  ~ReusedBuffer();
  ReusedBuffer(const ReusedBuffer&) = delete;
  ReusedBuffer& operator=(const ReusedBuffer&) = delete;

  char* get() const { return data_.get(); }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_;
};

}  // namespace quillmere
