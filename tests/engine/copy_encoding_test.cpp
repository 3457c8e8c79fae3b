// The copy's form from the run's choices and the source, and the bytes of each form: the
// encodings, the byte-order marks, the line breaks, and the character a set cannot hold.
#include "engine/copy_encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/failure.h"
#include "engine/output_copy.h"
#include "engine/text_file_reader.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

using Target = CopyForm::Target;

// Each row passes copy_form the chosen output encoding, the line-break choice, how the source
// began and the source's own break, and expects the whole CopyForm: target, charset, mark, and the
// break to write. A fixed choice wins over the source: LineBreakChoice::lf with a CRLF source
// still gives LineBreak::lf. A source with LineBreak::none under LineBreakChoice::source gives
// crlf.
TEST(CopyForm, TheChoicesAndTheSourceMakeTheForm) {
  const TextStart utf8{Encoding::utf8};
  const TextStart utf8_bom{Encoding::utf8, true};
  const TextStart gb2312{Encoding::gb2312};
  // The third field set is what, in the rows below, leads to Target::utf16be rather than utf16le.
  const TextStart utf16be{Encoding::utf16, false, true};
  const TextStart big5{Encoding::big5};
  // Rows whose target is not charset still carry Charset::gbk, because the comparison covers every
  // field of CopyForm.
  const struct {
    const char* what;
    OutputEncoding encoding;
    LineBreakChoice breaks;
    TextStart start;
    LineBreak source_break;
    CopyForm form;
  } cases[] = {
      // clang-format off
      {"the default: today's copy", OutputEncoding::utf8, LineBreakChoice::crlf, utf8,
       LineBreak::lf, {Target::utf8, Charset::gbk, false, LineBreak::crlf}},
      {"a UTF-8 source's mark written back", OutputEncoding::utf8, LineBreakChoice::lf, utf8_bom,
       LineBreak::lf, {Target::utf8, Charset::gbk, true, LineBreak::lf}},
      {"UTF-8 with BOM always marked", OutputEncoding::utf8_bom, LineBreakChoice::crlf, big5,
       LineBreak::none, {Target::utf8, Charset::gbk, true, LineBreak::crlf}},
      {"GB18030", OutputEncoding::gb18030, LineBreakChoice::crlf, utf8_bom, LineBreak::lf,
       {Target::charset, Charset::gb18030, false, LineBreak::crlf}},
      {"the source's: GB2312 as GBK", OutputEncoding::source, LineBreakChoice::source, gb2312,
       LineBreak::cr, {Target::charset, Charset::gbk, false, LineBreak::cr}},
      {"the source's: UTF-16 in its order, marked", OutputEncoding::source,
       LineBreakChoice::source, utf16be, LineBreak::none,
       {Target::utf16be, Charset::gbk, true, LineBreak::crlf}},
      {"the source's: Big5", OutputEncoding::source, LineBreakChoice::source, big5,
       LineBreak::crlf, {Target::charset, Charset::big5, false, LineBreak::crlf}},
      {"the source's: UTF-8 with its mark", OutputEncoding::source, LineBreakChoice::lf,
       utf8_bom, LineBreak::crlf, {Target::utf8, Charset::gbk, true, LineBreak::lf}},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SCOPED_TRACE above tags a failing comparison with the row's label, so one bad row does not
    // hide the others.
    EXPECT_EQ(copy_form(c.encoding, c.breaks, c.start, c.source_break), c.form);
  }
}

// Each row is written twice to the same path and must read back byte for byte both times, so each
// write replaces what the earlier one left. The text always carries LF breaks, and the form's
// break takes the place of each one: in the CR row, two LFs become two CRs.
TEST(CopyBytes, EachFormWritesItsBytes) {
  testing::TempDir dir;
  const std::string copy = dir.file("xOK.txt");
  std::string long_text, long_gbk;  // past the encoder's slices, which cut characters
  // The comma operator grows both strings on every pass, so the expected bytes stay in step with
  // the text.
  for (int i = 0; i < 100000; ++i) long_text += "中", long_gbk += "\xD6\xD0";
  const struct {
    const char* what;
    std::string text;
    CopyForm form;
    std::string bytes;
  } cases[] = {
      // clang-format off
      {"UTF-8, LF", "中\na", {Target::utf8, Charset::gbk, false, LineBreak::lf}, "中\na"},
      {"UTF-8, CR", "中\n\na", {Target::utf8, Charset::gbk, false, LineBreak::cr}, "中\r\ra"},
      {"UTF-8 marked", "a\n", {Target::utf8, Charset::gbk, true, LineBreak::crlf},
       "\xEF\xBB\xBF" "a\r\n"},
      {"UTF-16LE marked", "中\n", {Target::utf16le, Charset::gbk, true, LineBreak::crlf},
       std::string("\xFF\xFE\x2D\x4E\x0D\x00\x0A\x00", 8)},
      {"UTF-16BE, a pair of surrogates", "\n😀", {Target::utf16be, Charset::gbk, true, LineBreak::lf},
       std::string("\xFE\xFF\x00\x0A\xD8\x3D\xDE\x00", 8)},
      {"GBK leaves U+FEFF out", "\xEF\xBB\xBF中\n", {Target::charset, Charset::gbk, false, LineBreak::crlf},
       "\xD6\xD0\r\n"},
      {"GB18030 beyond the basic plane", "😀", {Target::charset, Charset::gb18030, false, LineBreak::crlf},
       "\x94\x39\xFC\x36"},
      {"Windows-1252", "€é\n", {Target::charset, Charset::windows_1252, false, LineBreak::lf},
       "\x80\xE9\n"},
      {"GBK, a long text", long_text, {Target::charset, Charset::gbk, false, LineBreak::crlf},
       long_gbk},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    detail::write_output_copy(copy, c.text, c.form);
    EXPECT_EQ(testing::read_bytes(copy), c.bytes);
    // The same in pieces of one byte: characters cut between pieces come whole.
    {
      // The block ends the writer's life before the copy is read back, after finish has been
      // called.
      OutputCopyWriter writer(copy, c.form);
      // Each byte goes in as its own one-byte view, so every character of more than one byte is
      // split across calls.
      for (const char byte : c.text) writer.write(std::string_view(&byte, 1));
      writer.finish();
    }
    EXPECT_EQ(testing::read_bytes(copy), c.bytes);
  }
}

// The first character the set cannot hold fails the copy with its line, counted from 1;
// nothing is written: an older copy stays as it was and no other file is left behind.
TEST(CopyBytes, ACharacterTheSetCannotHoldWritesNothing) {
  testing::TempDir dir;
  const std::string copy = dir.file("xOK.txt");
  // The older copy is written once, before the loop, so every row checks that a failed write
  // leaves it unchanged.
  testing::write_bytes(copy, "older copy");
  const struct {
    std::string text;
    Charset charset;
    UnencodableCharacter failure;
  } cases[] = {
      {"第一行\n第二行😀\n🙂", Charset::gbk, {2, "😀", "GBK"}},
      {"Ἀ", Charset::windows_1252, {1, "Ἀ", "Windows-1252"}},
      {"\n\n中文한", Charset::shift_jis, {3, "한", "Shift_JIS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure.character);
    try {
      detail::write_output_copy(copy, c.text, {Target::charset, c.charset, false, LineBreak::crlf});
      // This is reached only when the write throws nothing.
      ADD_FAILURE() << "written";
    } catch (const FailureError& e) {
      ASSERT_TRUE(e.failure().is<UnencodableCharacter>());
      EXPECT_EQ(*e.failure().get<UnencodableCharacter>(), c.failure);
    }
    EXPECT_EQ(testing::read_bytes(copy), "older copy");
    // The folder must hold exactly one entry, the older copy, so no temporary or partial file
    // remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

}  // namespace
}  // namespace quillmere
