// Output copies: stem + "OK" + extension beside the source, UTF-8 with CR LF.
#include "engine/output_copy.h"

#include <cstring>
#include <memory>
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
  // A buffer small enough to stay in the cache; lines longer than it go out directly.
  constexpr size_t kBuffer = 256 * 1024;
  const std::unique_ptr<char[]> buffer(new char[kBuffer]);
  size_t used = 0;
  const char* pos = text.data();
  const char* const end = pos + text.size();
  while (pos < end) {
    const char* lf =
        static_cast<const char*>(std::memchr(pos, '\n', static_cast<size_t>(end - pos)));
    const char* stop = lf ? lf : end;
    const size_t length = static_cast<size_t>(stop - pos);
    if (used + length + 2 > kBuffer) {
      out.write(std::string_view(buffer.get(), used));
      used = 0;
      if (length + 2 > kBuffer) {
        out.write(std::string_view(pos, length));
        pos += length;
      }
    }
    std::memcpy(buffer.get() + used, pos, static_cast<size_t>(stop - pos));
    used += static_cast<size_t>(stop - pos);
    if (!lf) break;
    buffer[used++] = '\r';
    buffer[used++] = '\n';
    pos = lf + 1;
  }
  out.write(std::string_view(buffer.get(), used));
  out.close();
}

}  // namespace quillmere
