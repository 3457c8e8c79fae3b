// Decoding tables for GBK and GB2312 built from iconv, once per process.
#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "engine/charset_table.h"

namespace quillmere {

namespace {

// Converts one or two bytes at a time to UTF-32LE, so one decoded character is exactly four
// little-endian bytes.
class Converter {
 public:
  explicit Converter(const char* from) : cd_(iconv_open("UTF-32LE", from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert from ") + from);
  }
  // Closes the descriptor once; copying is deleted so that no two objects close the same one.
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The one code point the bytes decode to, kLeadByte when they are the incomplete start
  // of a character, else kInvalidChar.
  char32_t decode(const unsigned char* bytes, size_t length) {
    // Resets the conversion state so that an incomplete sequence from an earlier call does not
    // carry over.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(bytes[0]), length > 1 ? static_cast<char>(bytes[1]) : '\0'};
    unsigned char out[16];
    char* in_ptr = in;
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t in_left = length;
    size_t out_left = sizeof out;
    const size_t rc = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
    // EINVAL means the input ended inside a character, which for one byte marks a lead byte; other
    // errors mean the bytes do not decode.
    if (rc == static_cast<size_t>(-1)) return errno == EINVAL ? kLeadByte : kInvalidChar;
    // Success counts only if all input was used and exactly one code point of four bytes came out.
    if (in_left != 0 || sizeof out - out_left != 4) return kInvalidChar;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::vector<char32_t> build_dbcs_table(DbcsCharset charset) {
  Converter conv(charset == DbcsCharset::gbk ? "CP936" : "GB2312");
  std::vector<char32_t> table(256 + 65536, kInvalidChar);
  for (unsigned b = 0; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    table[b] = b < 0x80 ? static_cast<char32_t>(b) : conv.decode(&byte, 1);
  }
  for (unsigned lead = 0x80; lead < 256; ++lead) {
    if (table[lead] != kLeadByte) continue;
    for (unsigned trail = 0x40; trail < 256; ++trail) {
      const unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                     static_cast<unsigned char>(trail)};
      const char32_t cp = conv.decode(pair, 2);
      // A pair that iconv still reports as incomplete is recorded as not decoding, because the
      // table holds no forms longer than two bytes.
      table[256 + (lead << 8 | trail)] = cp == kLeadByte ? kInvalidChar : cp;
    }
  }
  return table;
}

}  // namespace quillmere
