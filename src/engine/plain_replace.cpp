// Plain replacement: exact byte-for-byte search on UTF-8, which matches code point by
// code point because both texts are valid UTF-8.
#include "engine/plain_replace.h"

#include <cstring>
#include <string>
#include <vector>

namespace quillmere {

std::size_t find_text(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (from > haystack.size()) return std::string_view::npos;
#if defined(__GLIBC__)
  const void* hit = memmem(haystack.data() + from, haystack.size() - from, needle.data(),
                           needle.size());
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data())
             : std::string_view::npos;
#else
  return haystack.find(needle, from);
#endif
}

bool replace_plain(std::string& text, std::string_view find, std::string_view replace) {
  size_t hit = find_text(text, find);
  if (hit == std::string::npos) return false;
  if (replace.size() <= find.size()) {
    // In place: the write position never passes the read position.
    char* data = text.data();
    size_t write = hit;
    size_t read = hit;
    while (hit != std::string::npos) {
      if (hit > read) {
        if (write != read) std::memmove(data + write, data + read, hit - read);
        write += hit - read;
      }
      std::memcpy(data + write, replace.data(), replace.size());
      write += replace.size();
      read = hit + find.size();
      hit = find_text(text, find, read);
    }
    if (write != read) std::memmove(data + write, data + read, text.size() - read);
    write += text.size() - read;
    text.resize(write);
    return true;
  }
  std::vector<size_t> hits;
  for (; hit != std::string::npos; hit = find_text(text, find, hit + find.size()))
    hits.push_back(hit);
  std::string out;
  out.reserve(text.size() + hits.size() * (replace.size() - find.size()));
  size_t read = 0;
  for (size_t at : hits) {
    out.append(text, read, at - read);
    out.append(replace);
    read = at + find.size();
  }
  out.append(text, read, std::string::npos);
  text = std::move(out);
  return true;
}

}  // namespace quillmere
