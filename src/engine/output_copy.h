// Output copies: where they go and how their bytes are written.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include <optional>

#include "engine/copy_encoding.h"
#include "engine/text_sink.h"
#include "fs/file_io.h"
#include "text/reused_buffer.h"

namespace quillmere {

// stem + "OK" + extension, in the same folder. Both '/' and '\' separate folders,
// on every platform; the extension starts at the last dot of the final component,
// unless only dots stand before that dot.
std::string output_copy_path(std::string_view input_path);

// The copy's path in `folder`: the folder, a separator unless it ends in one, the place
// below the folder and a separator unless the place is empty, and the copy's name (the
// final component of output_copy_path, or with `keep_name` the source's own name).
std::string output_copy_path_in(std::string_view folder, std::string_view input_path,
                                std::string_view place = {}, bool keep_name = false);

// Copies [src, src + size) to dst with every LF as CR LF; dst has room for
// crlf_room(size) bytes (whole blocks are stored at once, past the end too). Returns how
// many bytes were written.
std::size_t copy_with_crlf(const char* src, std::size_t size, char* dst);
constexpr std::size_t crlf_room(std::size_t size) { return 2 * size + 32; }

// Writes the working text, as it arrives in pieces, in the copy's form: by default UTF-8
// with every LF as CR LF. The copy appears whole or not at all: the new copy replaces the
// old one once finish() has returned; a writer destroyed before that (also after a
// character the form cannot hold, FailureError with UnencodableCharacter) leaves the old
// copy as it was. Throws FileError.
class OutputCopyWriter : public TextSink {
 public:
  // `utf8_bom`: the copy begins with a UTF-8 byte-order mark, as its source did.
  explicit OutputCopyWriter(std::string_view path, bool utf8_bom = false);
  OutputCopyWriter(std::string_view path, const CopyForm& form);
  ~OutputCopyWriter() override;
  void write(std::string_view piece) override;
  // Bytes already in the copy's form (UTF-8 with CR LF line breaks), written as they are.
  void write_as_is(std::string_view bytes);
  void finish() override;

 private:
  void flush();
  void flush_whole_pages();
  void write_sliced(std::string_view piece);  // a big piece, CR LF made on the pool
  void append(std::string_view bytes);

  AtomicFileWriter file_;
  CopyForm form_;
  ReusedBuffer buffer_;  // small enough to stay in the cache
  std::size_t used_ = 0;
  std::optional<CopyEncoder> encoder_;  // for a form other than UTF-8 with CR LF or LF
  std::string encoded_;
  struct Slice {
    std::unique_ptr<char[]> room;
    std::size_t size = 0;
  };
  std::vector<Slice> slices_;  // for a big piece's CR LF made on the pool
};

// A dry run's end for a copy in a legacy set: the text is encoded as a run would write
// it, so that a character the set cannot hold fails the file alike, and nothing is kept.
class CopyEncodingCheck : public TextSink {
 public:
  explicit CopyEncodingCheck(const CopyForm& form) : encoder_(form) {}
  void write(std::string_view piece) override;
  void finish() override;

 private:
  CopyEncoder encoder_;
  std::string scratch_;
};

namespace detail {

// A whole text through the writer.
void write_output_copy(std::string_view path, std::string_view text, bool utf8_bom = false);
void write_output_copy(std::string_view path, std::string_view text, const CopyForm& form);

}  // namespace detail

}  // namespace quillmere
