// Fuzz target: any bytes that decode in a legacy set, written back in that set, read as the
// same text (U+FEFF left out); and any text written as GB18030 reads back as that text, or
// fails on a character GB18030 has no form for (a few of the private-use characters).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/charset_codec.h"
#include "engine/copy_encoding.h"
#include "engine/decoding.h"
#include "engine/failure.h"
#include "fuzz_check.h"
#include "text/utf8_decode.h"

namespace {

using quillmere::Charset;

std::string encoded(std::string_view text, Charset charset) {
  quillmere::CopyForm form;
  form.target = quillmere::CopyForm::Target::charset;
  form.charset = charset;
  form.line_break = quillmere::LineBreak::lf;
  quillmere::CopyEncoder encoder(form);
  std::string out;
  encoder.encode(text, out);
  encoder.finish(out);
  return out;
}

std::string without_bom_characters(std::string text) {
  for (std::size_t at; (at = text.find("\xEF\xBB\xBF")) != std::string::npos;) text.erase(at, 3);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > quillmere::fuzz::kMaxInput) return 0;
  // The first byte chooses the set; the rest is its bytes.
  const auto charset = static_cast<Charset>(data[0] % quillmere::kCharsetCount);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const quillmere::CharsetDecoder& decoder = quillmere::charset_decoder(charset);
  if (const std::optional<std::string> text = decoder.decode(bytes)) {
    const std::string back = encoded(*text, charset);
    FUZZ_REQUIRE(decoder.decode(back) == without_bom_characters(*text));
  }
  // The bytes as UTF-8, wherever they are.
  if (const std::optional<quillmere::DecodedText> utf8 = quillmere::decode_utf8_text(bytes)) {
    const std::string text = utf8->text;
    try {
      const std::string gb18030 = encoded(text, Charset::gb18030);
      FUZZ_REQUIRE(quillmere::charset_decoder(Charset::gb18030).decode(gb18030) ==
                   without_bom_characters(text));
    } catch (const quillmere::FailureError& e) {
      const auto* failure = e.failure().get<quillmere::UnencodableCharacter>();
      FUZZ_REQUIRE(failure != nullptr);
      const auto cp = quillmere::decode_utf8_at(failure->character, 0);
      FUZZ_REQUIRE(cp.has_value());
      unsigned char form[4];
      FUZZ_REQUIRE(quillmere::charset_encoder(Charset::gb18030).encode(cp->value, form) == 0);
    }
  }
  return 0;
}
