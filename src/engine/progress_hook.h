// Hearing how far the work on one text has got.
#pragma once

#include <cstddef>

namespace quillmere {

class ProgressHook {
 public:
  virtual ~ProgressHook() = default;
  // `done` of `total` bytes are worked through. False gives the work up.
  virtual bool reached(std::size_t done, std::size_t total) = 0;
};

}  // namespace quillmere
