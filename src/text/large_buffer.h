// Large text buffers: reserved in one go, backed by huge pages where the system offers
// them, so that filling a buffer of many megabytes takes a few page faults, not thousands.
#pragma once

#include <cstddef>
#include <string>

namespace quillmere {

// Reserves room for at least capacity bytes before anything is written into s.
void reserve_large(std::string& s, std::size_t capacity);

}  // namespace quillmere
