// Working buffers kept by each thread between files.
#include "text/reused_buffer.h"

#include <utility>

namespace quillmere {

namespace {

// Enough for the buffers one file's conversion holds at once (the reader's two, the copy
// writer's one) and one more.
constexpr std::size_t kKept = 4;

struct Kept {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};

// Buffers larger than this are not kept: a thread holds a few hundred KiB at most.
constexpr std::size_t kLargestKept = 1 << 20;

thread_local Kept kept[kKept];

}  // namespace

ReusedBuffer::ReusedBuffer(std::size_t size) : size_(size) {
  for (Kept& spare : kept) {
    if (spare.data && spare.size >= size) {
      data_ = std::move(spare.data);
      size_ = spare.size;
      return;
    }
  }
  data_.reset(new char[size]);
}

ReusedBuffer::~ReusedBuffer() {
  if (size_ > kLargestKept) return;
  for (Kept& spare : kept) {
    if (!spare.data) {
      spare.data = std::move(data_);
      spare.size = size_;
      return;
    }
  }
}

}  // namespace quillmere
