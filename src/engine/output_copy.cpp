// Output copies: stem + "OK" + extension beside the source, UTF-8 with CR LF.
#include "engine/output_copy.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine/file_io.h"
#include "text/utf8_bom.h"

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

std::string output_copy_path_in(std::string_view folder, std::string_view input_path) {
  const std::string copy = output_copy_path(input_path);
  const size_t separator = copy.find_last_of("/\\");
  std::string out(folder);
  if (!out.empty() && out.back() != '/' && out.back() != '\\') {
#ifdef _WIN32
    out += '\\';
#else
    out += '/';
#endif
  }
  out += separator == std::string::npos ? copy : copy.substr(separator + 1);
  return out;
}

namespace {
constexpr size_t kBuffer = 256 * 1024;
}  // namespace

OutputCopyWriter::OutputCopyWriter(std::string_view path, bool utf8_bom)
    : file_(path), buffer_(new char[kBuffer]) {
  if (utf8_bom) {
    std::memcpy(buffer_.get(), kUtf8Bom.data(), kUtf8Bom.size());
    used_ = kUtf8Bom.size();
  }
}

OutputCopyWriter::~OutputCopyWriter() = default;

void OutputCopyWriter::flush() {
  file_.write(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

void OutputCopyWriter::write(std::string_view piece) {
  const char* pos = piece.data();
  const char* const end = pos + piece.size();
  while (pos < end) {
    const char* lf =
        static_cast<const char*>(std::memchr(pos, '\n', static_cast<size_t>(end - pos)));
    const char* stop = lf ? lf : end;
    size_t length = static_cast<size_t>(stop - pos);
    if (used_ + length + 2 > kBuffer) {
      flush();
      if (length + 2 > kBuffer) {  // a long line goes out directly
        file_.write(std::string_view(pos, length));
        pos = stop;
        length = 0;
      }
    }
    std::memcpy(buffer_.get() + used_, pos, length);
    used_ += length;
    if (!lf) break;
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
    pos = lf + 1;
  }
}

void OutputCopyWriter::finish() {
  flush();
  file_.commit();
}

void write_output_copy(std::string_view path, std::string_view text, bool utf8_bom) {
  OutputCopyWriter out(path, utf8_bom);
  out.write(text);
  out.finish();
}

}  // namespace quillmere
