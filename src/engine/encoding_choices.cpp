// The encoding choices and their names.
#include "engine/encoding_choices.h"

#include <algorithm>

namespace quillmere {

namespace {

// Table order is the order read_choices() lists. Because lookups scan from the front, the first
// name that matches wins.
constexpr NamedChoice<ReadChoice> kReadChoices[] = {
    {"auto", ReadChoice::automatic},
    {"utf-8", ReadChoice::utf8},
    {"gbk", ReadChoice::gbk},
    {"gb18030", ReadChoice::gb18030},
    {"big5", ReadChoice::big5},
    {"shift_jis", ReadChoice::shift_jis},
    {"euc-jp", ReadChoice::euc_jp},
    {"euc-kr", ReadChoice::euc_kr},
    {"utf-16le", ReadChoice::utf16le},
    {"utf-16be", ReadChoice::utf16be},
    {"windows-1252", ReadChoice::windows_1252},
};

// "source" is last, so name_in falls back to "utf-8" rather than "source" for a value not in the
// table.
constexpr NamedChoice<OutputEncoding> kOutputEncodings[] = {
    {"utf-8", OutputEncoding::utf8},    {"utf-8-bom", OutputEncoding::utf8_bom},
    {"gbk", OutputEncoding::gbk},       {"gb18030", OutputEncoding::gb18030},
    {"source", OutputEncoding::source},
};

constexpr NamedChoice<LineBreakChoice> kLineBreakChoices[] = {
    {"crlf", LineBreakChoice::crlf},
    {"lf", LineBreakChoice::lf},
    {"source", LineBreakChoice::source},
};

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // Only A–Z are lowered, by adding 32, so bytes above 0x7F must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // The sizes are compared first, so std::equal never reads past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

template <typename Choice>
std::optional<Choice> named(std::span<const NamedChoice<Choice>> choices, std::string_view name) {
  for (const auto& choice : choices)
    if (same_ignoring_ascii_case(choice.name, name)) return choice.value;
  return std::nullopt;
}

template <typename Choice>
std::string_view name_in(std::span<const NamedChoice<Choice>> choices, Choice value) {
  for (const auto& choice : choices)
    if (choice.value == value) return choice.name;
  return choices.front().name;
}

}  // namespace

// The spans view static constexpr arrays and stay valid for the whole program.
std::span<const NamedChoice<ReadChoice>> read_choices() {
  return kReadChoices;
}
std::span<const NamedChoice<OutputEncoding>> output_encodings() {
  return kOutputEncodings;
}
std::span<const NamedChoice<LineBreakChoice>> line_break_choices() {
  return kLineBreakChoices;
}

std::optional<ReadChoice> read_choice_named(std::string_view name) {
  return named(read_choices(), name);
}
std::optional<OutputEncoding> output_encoding_named(std::string_view name) {
  return named(output_encodings(), name);
}
std::optional<LineBreakChoice> line_break_choice_named(std::string_view name) {
  return named(line_break_choices(), name);
}

std::string_view name_of(ReadChoice choice) {
  return name_in(read_choices(), choice);
}
std::string_view name_of(OutputEncoding choice) {
  return name_in(output_encodings(), choice);
}
std::string_view name_of(LineBreakChoice choice) {
  return name_in(line_break_choices(), choice);
}

}  // namespace quillmere
