// Fuzz target: reading a file piece by piece gives what decoding its bytes whole gives, for
// every piece size; the text is UTF-8 with LF line breaks only.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/decoding.h"
#include "engine/text_file_reader.h"
#include "fuzz_check.h"
#include "text/line_breaks.h"
#include "text/utf8_check.h"

namespace {

// One scratch file in the temporary folder ($TMPDIR), rewritten for every input.
std::string scratch_path;

void remove_scratch_file() {
  if (!scratch_path.empty()) std::remove(scratch_path.c_str());
}

void write_scratch_file(const std::string& bytes) {
  std::FILE* file = std::fopen(scratch_path.c_str(), "wb");
  FUZZ_REQUIRE(file != nullptr);
  FUZZ_REQUIRE(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  FUZZ_REQUIRE(std::fclose(file) == 0);
}

bool same_result(const std::optional<quillmere::DecodedText>& a,
                 const std::optional<quillmere::DecodedText>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->text == b->text && a->encoding == b->encoding);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder && *folder ? folder : "/tmp") + "/quillmere-fuzz-XXXXXX";
  const int fd = mkstemp(name.data());
  FUZZ_REQUIRE(fd >= 0);
  close(fd);
  scratch_path = name;
  std::atexit(remove_scratch_file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Piece size 1 reads byte by byte: the inputs are kept shorter than elsewhere.
  if (size == 0 || size > quillmere::fuzz::kMaxInput / 4) return 0;
  // The first byte chooses one more piece size; the rest is the file.
  const std::size_t chosen_piece = 1 + data[0] % 64;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::optional<quillmere::DecodedText> whole =
      quillmere::detail::decode_by_read_order(bytes);
  if (whole) {
    FUZZ_REQUIRE(quillmere::is_strict_utf8(whole->text));
    FUZZ_REQUIRE(whole->text.find('\r') == std::string::npos);
    if (whole->encoding == quillmere::Encoding::utf8)
      FUZZ_REQUIRE(whole->text.size() <= bytes.size());
  }
  // The table-driven decoders unify line breaks as they go: the same as unifying after.
  if (whole && (whole->encoding == quillmere::Encoding::gbk ||
                whole->encoding == quillmere::Encoding::gb2312 ||
                whole->encoding == quillmere::Encoding::gb18030)) {
    std::optional<std::string> decoded =
        whole->encoding == quillmere::Encoding::gbk      ? quillmere::decode_gbk(bytes)
        : whole->encoding == quillmere::Encoding::gb2312 ? quillmere::decode_gb2312(bytes)
                                                         : quillmere::decode_gb18030(bytes);
    FUZZ_REQUIRE(decoded.has_value());
    quillmere::unify_line_breaks(*decoded);
    FUZZ_REQUIRE(*decoded == whole->text);
  }

  write_scratch_file(bytes);
  // The UTF-8 text is checked and unified piece by piece: every small piece size is tried.
  // Other bytes are read whole once they are found not to be UTF-8, a costly step (the
  // reader goes on in 1 MiB chunks): the chosen size and one piece for the whole file.
  std::vector<std::size_t> piece_sizes{chosen_piece, bytes.size() + 1};
  if (whole && whole->encoding == quillmere::Encoding::utf8) {
    piece_sizes.insert(piece_sizes.end(), {1, 2, 3, 4, 7});
  }
  if (!bytes.empty()) piece_sizes.push_back(bytes.size());  // the last read gets nothing
  for (const std::size_t piece_size : piece_sizes) {
    FUZZ_REQUIRE(same_result(quillmere::detail::read_text_file(scratch_path, piece_size), whole));
  }
  return 0;
}
