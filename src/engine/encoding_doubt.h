// Doubt about the encoding a file was read in: a file read as GBK, GB2312 or GB18030 that
// is more likely text of another family (Big5, Shift_JIS, EUC-JP, EUC-KR, UTF-16) read as
// Chinese mojibake. The file is converted as the read order says all the same; its outcome
// carries the doubt, and the shells say it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/decoding.h"

namespace quillmere {

// What the file more likely is.
enum class EncodingDoubt {
  big5,
  shift_jis,
  euc_jp,
  euc_kr,  // also UHC, its extension
  utf16le,
  utf16be,
  not_gb18030,  // read as GB18030, but with four-byte sequences no real text has so many of
};

// How much of a file is looked at: enough to tell, and a bounded cost for a big file.
inline constexpr std::size_t kDoubtSampleBytes = 4 << 20;

// The encoding detector's guess for the bytes, when it is one to trust: a multi-byte
// encoding of another family than GB2312/GBK/GB18030, or UTF-16. Short texts are guessed
// at random, so the bytes must hold at least kDetectorMinimum bytes above 0x7F, and the
// guess must fit the bytes (every byte above 0x7F in a sequence of the guessed encoding's
// shape).
inline constexpr std::size_t kDetectorMinimum = 32;
std::optional<EncodingDoubt> detector_doubt(std::string_view bytes);
// The detector's own name for the bytes' charset, as uchardet gives it ("BIG5", "UHC",
// "GB18030", "WINDOWS-1252" …; "" when it has none).
std::string detected_charset(std::string_view bytes);

// Whether GB18030 bytes have four-byte sequences often: at least kFourByteMinimum of them,
// and at least one in kFourByteShare of their multi-byte characters. Real Chinese text uses
// them only for rare characters and symbols.
inline constexpr std::size_t kFourByteMinimum = 4;
inline constexpr std::size_t kFourByteShare = 4;
bool gb18030_four_byte_frequent(std::string_view bytes);

// The doubt about bytes read as `read`: for GBK and GB2312 the detector's; nothing for the
// other encodings. (For a file read as GB18030: the four-byte check first, then the
// detector, as gb_family_doubt(bytes, true) gives.)
std::optional<EncodingDoubt> encoding_doubt(ReadEncoding read, std::string_view bytes);
std::optional<EncodingDoubt> gb_family_doubt(std::string_view bytes, bool read_as_gb18030);
// Whether a read in `read` is looked at at all: GBK and GB2312 (and GB18030).
bool can_be_doubted(ReadEncoding read);

// The doubt about the file at `path` read as `read`, from its first kDoubtSampleBytes bytes
// (read again only for an encoding that can be doubted). Throws FileError.
std::optional<EncodingDoubt> file_encoding_doubt(std::string_view utf8_path, ReadEncoding read);

}  // namespace quillmere
