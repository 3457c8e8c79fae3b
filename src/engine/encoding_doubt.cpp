// Doubt about a GB-family read: the encoding detector (uchardet) asked about the bytes, its
// guess checked against their shape, and the four-byte check of GB18030.
#include "engine/encoding_doubt.h"

#include <uchardet.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "fs/file_io.h"

namespace quillmere {

namespace {

// The shape of a guessed encoding's multi-byte sequences, to check a guess against the
// bytes: the detector reports what scores best, even for bytes its guess cannot hold.
enum class Shape { big5, shift_jis, euc_jp, euc_kr };

bool in(unsigned char b, unsigned char low, unsigned char high) {
  return b >= low && b <= high;
}

// Every byte above 0x7F stands in a sequence of the shape. A sequence cut off by the end of
// the bytes counts as fitting: the bytes may be the first part of a file.
bool fits_shape(std::string_view bytes, Shape shape) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (shape == Shape::shift_jis && in(c, 0xA1, 0xDF)) {  // half-width katakana
      ++i;
      continue;
    }
    if (i + 1 >= n) return true;
    const unsigned char t = p[i + 1];
    bool ok = false;
    switch (shape) {
      case Shape::big5:
        ok = in(c, 0x81, 0xFE) && (in(t, 0x40, 0x7E) || in(t, 0xA1, 0xFE));
        break;
      case Shape::shift_jis:
        ok = (in(c, 0x81, 0x9F) || in(c, 0xE0, 0xFC)) && in(t, 0x40, 0xFC) && t != 0x7F;
        break;
      case Shape::euc_jp:
        if (c == 0x8E) {
          ok = in(t, 0xA1, 0xDF);
        } else if (c == 0x8F) {  // JIS X 0212: three bytes
          if (i + 2 >= n) return true;
          ok = in(t, 0xA1, 0xFE) && in(p[i + 2], 0xA1, 0xFE);
          if (ok) ++i;
        } else {
          ok = in(c, 0xA1, 0xFE) && in(t, 0xA1, 0xFE);
        }
        break;
      case Shape::euc_kr:  // with UHC's extension
        ok = in(c, 0x81, 0xFE) && (in(t, 0x41, 0x5A) || in(t, 0x61, 0x7A) || in(t, 0x81, 0xFE));
        break;
    }
    if (!ok) return false;
    i += 2;
  }
  return true;
}

std::size_t high_bytes(std::string_view bytes) {
  std::size_t count = 0;
  for (const char c : bytes) count += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
  return count;
}

struct DetectorDeleter {
  void operator()(uchardet* detector) const { uchardet_delete(detector); }
};

}  // namespace

std::string detected_charset(std::string_view bytes) {
  const std::unique_ptr<uchardet, DetectorDeleter> detector(uchardet_new());
  if (!detector) throw std::bad_alloc();
  if (uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0)
    throw std::bad_alloc();  // its only failure is memory
  uchardet_data_end(detector.get());
  const char* name = uchardet_get_charset(detector.get());
  return name ? name : "";
}

std::optional<EncodingDoubt> detector_doubt(std::string_view bytes) {
  if (high_bytes(bytes) < kDetectorMinimum) return std::nullopt;
  const std::string charset = detected_charset(bytes);
  struct Trusted {
    const char* name;
    EncodingDoubt doubt;
    Shape shape;
  };
  // The names the detector gives the multi-byte encodings of other families. GB18030,
  // HZ-GB-2312 and ISO-2022-CN are this family; single-byte code pages are its guesses at
  // random; the 7-bit ISO-2022 forms and UTF-8 never reach a GB read.
  static constexpr Trusted kTrusted[] = {
      {"BIG5", EncodingDoubt::big5, Shape::big5},
      {"SHIFT_JIS", EncodingDoubt::shift_jis, Shape::shift_jis},
      {"EUC-JP", EncodingDoubt::euc_jp, Shape::euc_jp},
      {"EUC-KR", EncodingDoubt::euc_kr, Shape::euc_kr},
      {"UHC", EncodingDoubt::euc_kr, Shape::euc_kr},
  };
  for (const Trusted& trusted : kTrusted) {
    if (charset == trusted.name) {
      if (fits_shape(bytes, trusted.shape)) return trusted.doubt;
      return std::nullopt;
    }
  }
  if (charset == "UTF-16LE") return EncodingDoubt::utf16le;
  if (charset == "UTF-16BE") return EncodingDoubt::utf16be;
  // This version names UTF-16 by its byte-order mark and says "UTF-16" for both orders.
  if (charset == "UTF-16" && bytes.size() >= 2) {
    if (bytes.starts_with("\xFF\xFE")) return EncodingDoubt::utf16le;
    if (bytes.starts_with("\xFE\xFF")) return EncodingDoubt::utf16be;
  }
  return std::nullopt;
}

bool gb18030_four_byte_frequent(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t multi_byte = 0;
  std::size_t four_byte = 0;
  std::size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    ++multi_byte;
    // A four-byte sequence: a lead byte, a digit, a lead byte, a digit.
    if (i + 3 < n && in(p[i + 1], 0x30, 0x39)) {
      ++four_byte;
      i += 4;
    } else {
      i += 2;
    }
  }
  return four_byte >= kFourByteMinimum && four_byte * kFourByteShare >= multi_byte;
}

std::optional<EncodingDoubt> gb_family_doubt(std::string_view bytes, bool read_as_gb18030) {
  if (read_as_gb18030 && gb18030_four_byte_frequent(bytes)) return EncodingDoubt::not_gb18030;
  return detector_doubt(bytes);
}

// Only the Chinese national sets are doubted; the others are read so only when the user
// chose them.
bool can_be_doubted(ReadEncoding read) {
  return read == ReadEncoding::gbk || read == ReadEncoding::gb2312 ||
         read == ReadEncoding::gb18030;
}

std::optional<EncodingDoubt> encoding_doubt(ReadEncoding read, std::string_view bytes) {
  if (!can_be_doubted(read)) return std::nullopt;
  return gb_family_doubt(bytes, read == ReadEncoding::gb18030);
}

std::optional<EncodingDoubt> file_encoding_doubt(std::string_view utf8_path, ReadEncoding read) {
  if (!can_be_doubted(read)) return std::nullopt;
  FileReader file(utf8_path);
  // The size the file had (unknown: the most), and no more than the sample's.
  const std::size_t size = file.size_hint();
  std::string sample(size == 0 ? kDoubtSampleBytes : std::min(size, kDoubtSampleBytes), '\0');
  sample.resize(file.read(sample.data(), sample.size()));
  return encoding_doubt(read, sample);
}

}  // namespace quillmere
