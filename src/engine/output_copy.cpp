// Output copies: stem + "OK" + extension beside the source, UTF-8 with CR LF.
#include "engine/output_copy.h"

#include <cstring>
#include <string>

#include "engine/file_io.h"

namespace quillmere {

std::string output_copy_path(std::string_view input_path) {
  const size_t separator = input_path.find_last_of("/\\");
  const size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
  const std::string_view name = input_path.substr(name_start);
  size_t dot = name.rfind('.');
  // A name whose characters before its last dot are all dots has no extension.
  if (dot != std::string_view::npos && name.find_first_not_of('.') >= dot) {
    dot = std::string_view::npos;
  }
  const size_t cut = dot == std::string_view::npos ? input_path.size() : name_start + dot;
  std::string out;
  out.reserve(input_path.size() + 2);
  out.append(input_path.substr(0, cut));
  out.append("OK");
  out.append(input_path.substr(cut));
  return out;
}

void write_output_copy(std::string_view path, std::string_view text) {
  FileWriter out(path);
  constexpr size_t kChunk = 1 << 20;
  std::string buffer;
  buffer.reserve(kChunk + 2);
  size_t pos = 0;
  while (pos < text.size()) {
    const void* lf = std::memchr(text.data() + pos, '\n', text.size() - pos);
    const size_t stop =
        lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    if (buffer.empty() && stop - pos >= kChunk) {
      out.write(text.substr(pos, stop - pos));  // a long line goes out directly
    } else {
      buffer.append(text.data() + pos, stop - pos);
    }
    if (lf) buffer.append("\r\n", 2);
    pos = lf ? stop + 1 : stop;
    if (buffer.size() >= kChunk) {
      out.write(buffer);
      buffer.clear();
    }
  }
  out.write(buffer);
  out.close();
}

}  // namespace quillmere
