// Fuzz target: the replacement-template parsers. A parsed template, spelled out again in
// the template syntax, parses to the same pieces; a numbering template's pieces give back
// its text, a counter's start, step and width spelled out in full give the same counter,
// and a malformed placeholder is named as written. Expanding a numbering template on the
// first match always succeeds; on later ones a counter may only fail by passing 64 bits.
#include <cstddef>
#include <cstdint>
#include <limits>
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
    if (piece.kind == Kind::group) {
      text += "<group>";  // never in a numbering template; breaks the comparison
      continue;
    }
    text += piece.text;  // a counter keeps its placeholder as written
  }
  return text;
}

// A counter's placeholder with every argument written out.
std::string counter_in_full(const TemplatePiece& counter) {
  std::string text = counter.kind == Kind::counter ? "{counter:" : "{countzhcn:";
  text += std::to_string(counter.start) + "," + std::to_string(counter.step);
  if (counter.width != 0) text += "," + std::to_string(counter.width);
  return text + "}";
}

bool is_counter(const TemplatePiece& piece) {
  return piece.kind == Kind::counter || piece.kind == Kind::counter_chinese;
}

void check_numbering(std::string_view text) {
  ParsedTemplate numbering;
  try {
    numbering = quillmere::parse_numbering_template(text);
  } catch (const quillmere::FailureError& e) {
    const auto* bad = e.failure().get<quillmere::TemplateBadPlaceholder>();
    FUZZ_REQUIRE(bad != nullptr);
    const std::string_view named = bad->placeholder;
    FUZZ_REQUIRE(named.starts_with("{counter:") || named.starts_with("{countzhcn:"));
    FUZZ_REQUIRE(named.find('}') == named.size() - 1);
    FUZZ_REQUIRE(text.find(named) != std::string_view::npos);
    FUZZ_REQUIRE(quillmere::is_numbering_template(text));
    return;
  }
  FUZZ_REQUIRE(literals_merged(numbering));
  FUZZ_REQUIRE(numbering_spelled_out(numbering) == text);
  bool counters = false;
  for (const TemplatePiece& piece : numbering) {
    FUZZ_REQUIRE(piece.kind != Kind::group);
    if (!is_counter(piece)) continue;
    counters = true;
    FUZZ_REQUIRE(piece.width >= 0 && piece.width <= 20);
    FUZZ_REQUIRE(piece.kind == Kind::counter || piece.width == 0);
    const ParsedTemplate again = quillmere::parse_numbering_template(counter_in_full(piece));
    FUZZ_REQUIRE(again.size() == 1 && again[0].kind == piece.kind &&
                 again[0].start == piece.start && again[0].step == piece.step &&
                 again[0].width == piece.width);
  }
  FUZZ_REQUIRE(quillmere::is_numbering_template(text) == counters);
  if (!counters) return;
  (void)quillmere::replace_with_counter(text, 1);  // every start is a value
  for (const long long n : {2LL, std::numeric_limits<long long>::max()}) {
    try {
      (void)quillmere::replace_with_counter(text, n);
    } catch (const quillmere::FailureError& e) {
      const auto* counter = e.failure().get<quillmere::CounterOutOfRange>();
      FUZZ_REQUIRE(counter != nullptr);
      FUZZ_REQUIRE(text.find(counter->placeholder) != std::string_view::npos);
    }
  }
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

  check_numbering(text);

  ParsedTemplate pieces;
  try {
    pieces = quillmere::parse_substitution_template(text, capture_count, group_number);
  } catch (const quillmere::FailureError&) {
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
