// The encodings a user chooses: the one files are read in (or the read order), the one the
// copies are written in, and the copies' line breaks; each with the name the batch tool's
// options and the window's settings file give it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quillmere {

enum class ReadChoice {
  automatic,  // the read order (text_file_reader.h)
  utf8,
  gbk,
  gb18030,
  big5,
  shift_jis,
  euc_jp,
  euc_kr,
  utf16le,
  utf16be,
  windows_1252,
};

enum class OutputEncoding {
  utf8,      // a UTF-8 source's byte-order mark written back, no mark otherwise
  utf8_bom,  // always a byte-order mark
  gbk,
  gb18030,
  source,  // the source's own encoding (GB2312 as GBK; UTF-16 in its byte order, marked)
};

enum class LineBreakChoice {
  crlf,
  lf,
  source,  // as the source's first line break, CR LF when it has none
};

template <typename Choice>
struct NamedChoice {
  std::string_view name;
  Choice value;
};

// In the order the batch tool's help and the window list them: "auto", "utf-8", "gbk",
// "gb18030", "big5", "shift_jis", "euc-jp", "euc-kr", "utf-16le", "utf-16be", "windows-1252".
std::span<const NamedChoice<ReadChoice>> read_choices();
// "utf-8", "utf-8-bom", "gbk", "gb18030", "source".
std::span<const NamedChoice<OutputEncoding>> output_encodings();
// "crlf", "lf", "source".
std::span<const NamedChoice<LineBreakChoice>> line_break_choices();

// The choice of that name, ASCII letters of either case; nothing for another name.
std::optional<ReadChoice> read_choice_named(std::string_view name);
std::optional<OutputEncoding> output_encoding_named(std::string_view name);
std::optional<LineBreakChoice> line_break_choice_named(std::string_view name);

std::string_view name_of(ReadChoice choice);
std::string_view name_of(OutputEncoding choice);
std::string_view name_of(LineBreakChoice choice);

}  // namespace quillmere
