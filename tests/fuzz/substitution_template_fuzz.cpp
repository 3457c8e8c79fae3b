// Fuzz target: the replacement-template parsers. A parsed template, spelled out again in
// the template syntax, parses to the same pieces; a numbering template's pieces give back
// its text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/pattern_replace.h"
#include "engine/substitution_template.h"
#include "fuzz_check.h"

namespace {

using quillmere::ParsedTemplate;
using quillmere::TemplatePiece;
using Kind = quillmere::TemplatePiece::Kind;

bool same_pieces(const ParsedTemplate& a, const ParsedTemplate& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].text != b[i].text || a[i].group != b[i].group) return false;
  }
  return true;
}

// Literal pieces hold text and never follow one another.
bool literals_merged(const ParsedTemplate& pieces) {
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].kind != Kind::literal) continue;
    if (pieces[i].text.empty()) return false;
    if (i > 0 && pieces[i - 1].kind == Kind::literal) return false;
  }
  return true;
}

// The substitution template that stands for `pieces`: a backslash doubled, a group \g<n>.
std::string spelled_out(const ParsedTemplate& pieces) {
  std::string text;
  for (const TemplatePiece& piece : pieces) {
    if (piece.kind == Kind::group) {
      text += "\\g<" + std::to_string(piece.group) + ">";
      continue;
    }
    for (const char c : piece.text) {
      if (c == '\\') text += '\\';
      text += c;
    }
  }
  return text;
}

std::string numbering_spelled_out(const ParsedTemplate& pieces) {
  std::string text;
  for (const TemplatePiece& piece : pieces) {
    switch (piece.kind) {
      case Kind::literal:
        text += piece.text;
        break;
      case Kind::counter:
        text += "{counter}";
        break;
      case Kind::counter_chinese:
        text += "{countzhcn}";
        break;
      case Kind::group:
        text += "<group>";  // never in a numbering template; breaks the comparison
        break;
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > quillmere::fuzz::kMaxInput) return 0;
  // The first byte: how many groups the pattern has; the rest is the template.
  const int capture_count = data[0] % 12;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // A name is a group of the pattern when its first byte, modulo 16, is a group number.
  const quillmere::GroupNameLookup group_number = [capture_count](std::string_view name) {
    if (name.empty()) return -1;
    const int number = static_cast<unsigned char>(name.front()) % 16;
    return number <= capture_count ? number : -1;
  };

  const ParsedTemplate numbering = quillmere::parse_numbering_template(text);
  FUZZ_REQUIRE(literals_merged(numbering));
  FUZZ_REQUIRE(numbering_spelled_out(numbering) == text);

  ParsedTemplate pieces;
  try {
    pieces = quillmere::parse_substitution_template(text, capture_count, group_number);
  } catch (const quillmere::PatternError&) {
    FUZZ_REQUIRE(text.find('\\') != std::string_view::npos);
    return 0;
  }
  FUZZ_REQUIRE(literals_merged(pieces));
  for (const TemplatePiece& piece : pieces) {
    FUZZ_REQUIRE(piece.kind == Kind::literal || piece.kind == Kind::group);
    if (piece.kind == Kind::group) FUZZ_REQUIRE(piece.group >= 0 && piece.group <= capture_count);
  }
  if (text.find('\\') == std::string_view::npos) {
    FUZZ_REQUIRE(text.empty() ? pieces.empty() : pieces.size() == 1 && pieces[0].text == text);
  }
  const std::string again = spelled_out(pieces);
  FUZZ_REQUIRE(same_pieces(quillmere::parse_substitution_template(again, capture_count, group_number),
                           pieces));
  return 0;
}
