// The build's own tool: asks the build machine's iconv how each byte sequence of the
// legacy character sets decodes, and writes the tables as C++ source (charset_data.h).
//
// Built for the build machine and run once per build tree, so that the Linux and the
// Windows programs decode with the same tables: Windows' own converters lack GB18030 and
// EUC-KR under Wine and read Shift_JIS and Big5 a little differently than iconv's tables.
//
// usage: charset_tables_generator OUTPUT.cpp
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kNoChar = 0xFFFFFFFF;
constexpr std::uint32_t kLead = 0xFFFFFFFE;       // the start of a longer sequence
constexpr std::uint32_t kThreeLead = 0xFFFFFFFD;  // the start of a three-byte sequence

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "charset_tables_generator: %s\n", why.c_str());
  std::exit(1);
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      fail(std::string("iconv cannot convert from ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The bytes converted whole: nothing when they are invalid, kLead-like when incomplete.
  enum class Result { ok, incomplete, invalid };
  Result convert(const std::string& in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string input = in;
    char buffer[64];
    char* in_ptr = input.data();
    size_t in_left = input.size();
    char* out_ptr = buffer;
    size_t out_left = sizeof buffer;
    const size_t rc = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
    if (rc == static_cast<size_t>(-1))
      return errno == EINVAL ? Result::incomplete : Result::invalid;
    // Flush a stateful converter's pending output.
    iconv(cd_, nullptr, nullptr, &out_ptr, &out_left);
    if (in_left != 0) return Result::invalid;
    out.assign(buffer, sizeof buffer - out_left);
    return Result::ok;
  }

 private:
  iconv_t cd_;
};

// One decoder: bytes to the single code point they stand for.
class Decoder {
 public:
  explicit Decoder(const char* name) : conv_("UTF-32LE", name) {}
  std::uint32_t decode(const std::string& bytes) {
    std::string out;
    switch (conv_.convert(bytes, out)) {
      case Converter::Result::incomplete:
        return kLead;
      case Converter::Result::invalid:
        return kNoChar;
      case Converter::Result::ok:
        break;
    }
    if (out.size() != 4) return kNoChar;  // none, or more than one character
    const auto* u = reinterpret_cast<const unsigned char*>(out.data());
    return u[0] | u[1] << 8 | u[2] << 16 | static_cast<std::uint32_t>(u[3]) << 24;
  }

 private:
  Converter conv_;
};

std::string bytes_of(std::initializer_list<unsigned> values) {
  std::string s;
  for (unsigned v : values) s.push_back(static_cast<char>(v));
  return s;
}

struct Range {
  std::uint32_t first_index, first_code_point, count;
};

struct Table {
  std::string name;  // the enumerator
  std::string iconv_name;
  std::vector<std::uint32_t> singles;  // 256
  bool has_pairs = false;
  std::vector<std::uint16_t> pairs;  // lead 0x80..0xFF × trail 0x40..0xFF
  bool has_triples = false;
  std::vector<std::uint16_t> triples;  // 0x8F, then 0xA1..0xFE × 0xA1..0xFE
  std::vector<Range> four_byte;
  // Code points with several byte forms whose preferred form (iconv's encoder's) is not the
  // first in byte order: the code point and its bytes, first byte lowest.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> preferred;
  // Pairs and triples that stand for a code point beyond the basic plane (GB18030-2022 has
  // a few): the code point and the bytes, first byte lowest, in byte order.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> astral;
};

// A pair's or triple's entry: its code point, or 0 with the form noted among the astral
// ones for a code point beyond the basic plane.
std::uint16_t entry(std::uint32_t cp, std::uint32_t bytes, Table& t, const std::string& where) {
  if (cp == kNoChar || cp == kLead) return 0;
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    fail(where + ": a form of no character, or of U+0000");
  if (cp > 0xFFFF) {
    t.astral.emplace_back(cp, bytes);
    return 0;
  }
  return static_cast<std::uint16_t>(cp);
}

// GB18030's four-byte forms: b1 81..FE, b2 30..39, b3 81..FE, b4 30..39, by their linear index.
std::uint32_t four_byte_index(unsigned b1, unsigned b2, unsigned b3, unsigned b4) {
  return (((b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 + (b4 - 0x30);
}

Table make_table(const char* name, const char* iconv_name) {
  Decoder dec(iconv_name);
  Table t;
  t.name = name;
  t.iconv_name = iconv_name;
  t.singles.resize(256);
  for (unsigned b = 0; b < 256; ++b) {
    t.singles[b] = dec.decode(bytes_of({b}));
    if (b < 0x80 && t.singles[b] != b) fail(t.name + ": an ASCII byte that is not itself");
    if (t.singles[b] == kLead) t.has_pairs = true;
  }
  if (!t.has_pairs) return t;
  t.pairs.assign(128 * 192, 0);
  bool four = false;
  for (unsigned lead = 0x80; lead < 256; ++lead) {
    if (t.singles[lead] != kLead) continue;
    bool longer = false;  // every pair of this lead is the start of a longer sequence
    for (unsigned trail = 0; trail < 256; ++trail) {
      const std::uint32_t cp = dec.decode(bytes_of({lead, trail}));
      const std::string where =
          t.name + " pair " + std::to_string(lead) + "," + std::to_string(trail);
      if (trail < 0x40) {
        if (cp == kLead && trail >= 0x30 && trail <= 0x39) {
          four = true;
          continue;
        }
        if (cp != kNoChar) fail(where + ": a pair with a second byte below 0x40");
        continue;
      }
      if (cp == kLead) {
        longer = true;
        continue;
      }
      t.pairs[(lead - 0x80) * 192 + (trail - 0x40)] = entry(cp, lead | trail << 8, t, where);
    }
    if (longer) {
      if (lead != 0x8F || t.has_triples) fail(t.name + ": three-byte forms other than EUC's 8F");
      t.has_triples = true;
      t.singles[lead] = kThreeLead;
      t.triples.assign(94 * 94, 0);
      for (unsigned second = 0xA1; second <= 0xFE; ++second)
        for (unsigned third = 0xA1; third <= 0xFE; ++third)
          t.triples[(second - 0xA1) * 94 + (third - 0xA1)] =
              entry(dec.decode(bytes_of({lead, second, third})), lead | second << 8 | third << 16,
                    t, t.name + " triple");
    }
  }
  if (four) {
    Range open{0, 0, 0};
    for (unsigned b1 = 0x81; b1 <= 0xFE; ++b1)
      for (unsigned b2 = 0x30; b2 <= 0x39; ++b2)
        for (unsigned b3 = 0x81; b3 <= 0xFE; ++b3)
          for (unsigned b4 = 0x30; b4 <= 0x39; ++b4) {
            const std::uint32_t cp = dec.decode(bytes_of({b1, b2, b3, b4}));
            if (cp == kNoChar || cp == kLead) continue;
            if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
              fail(t.name + ": a four-byte form of no character");
            const std::uint32_t index = four_byte_index(b1, b2, b3, b4);
            if (open.count != 0 && index == open.first_index + open.count &&
                cp == open.first_code_point + open.count) {
              ++open.count;
              continue;
            }
            if (open.count != 0) t.four_byte.push_back(open);
            open = {index, cp, 1};
          }
    if (open.count != 0) t.four_byte.push_back(open);
  }
  return t;
}

// The forms of every code point in byte order; where iconv's encoder picks a later one of
// several, that one is preferred.
void find_preferred_forms(Table& t) {
  std::map<std::uint32_t, std::vector<std::uint32_t>> forms;
  for (unsigned b = 0x80; b < 256; ++b)
    if (t.singles[b] < 0x110000) forms[t.singles[b]].push_back(b);
  for (unsigned lead = 0x80; t.has_pairs && lead < 256; ++lead)
    for (unsigned trail = 0x40; trail < 256; ++trail)
      if (const std::uint16_t cp = t.pairs[(lead - 0x80) * 192 + (trail - 0x40)])
        forms[cp].push_back(lead | trail << 8);
  for (unsigned second = 0xA1; t.has_triples && second <= 0xFE; ++second)
    for (unsigned third = 0xA1; third <= 0xFE; ++third)
      if (const std::uint16_t cp = t.triples[(second - 0xA1) * 94 + (third - 0xA1)])
        forms[cp].push_back(0x8F | second << 8 | third << 16);
  for (const auto& [cp, bytes] : t.astral) forms[cp].push_back(bytes);
  // A four-byte form of a code point that has a shorter one too.
  for (const Range& r : t.four_byte)
    for (std::uint32_t i = 0; i < r.count; ++i) {
      const auto found = forms.find(r.first_code_point + i);
      if (found == forms.end()) continue;
      std::uint32_t index = r.first_index + i;
      const std::uint32_t b4 = 0x30 + index % 10, b3 = 0x81 + index / 10 % 126,
                          b2 = 0x30 + index / 1260 % 10, b1 = 0x81 + index / 12600;
      found->second.push_back(b1 | b2 << 8 | b3 << 16 | b4 << 24);
    }
  Converter enc(t.iconv_name.c_str(), "UTF-32LE");
  for (const auto& [cp, list] : forms) {
    if (list.size() < 2) continue;
    const std::string in = bytes_of({cp & 0xFF, cp >> 8 & 0xFF, cp >> 16 & 0xFF, cp >> 24});
    std::string out;
    if (enc.convert(in, out) != Converter::Result::ok || out.empty() || out.size() > 4) continue;
    std::uint32_t packed = 0;
    for (size_t i = 0; i < out.size(); ++i)
      packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(out[i])) << (8 * i);
    for (size_t i = 1; i < list.size(); ++i)
      if (list[i] == packed) t.preferred.emplace_back(cp, packed);
  }
}

// Bytes as string literals of 16 bytes a line.
void write_bytes(std::FILE* out, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); i += 16) {
    std::fputs("    \"", out);
    for (size_t j = i; j < i + 16 && j < bytes.size(); ++j)
      std::fprintf(out, "\\x%02x", static_cast<unsigned char>(bytes[j]));
    std::fputs("\"\n", out);
  }
}

template <typename Unit>
std::string little_endian(const std::vector<Unit>& values) {
  std::string s;
  for (Unit v : values)
    for (size_t i = 0; i < sizeof(Unit); ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  return s;
}

void write_table(std::FILE* out, const Table& t) {
  const std::string n = t.name;
  std::fprintf(out, "constexpr char %s_singles[] =\n", n.c_str());
  write_bytes(out, little_endian(t.singles));
  std::fputs("    ;\n", out);
  if (t.has_pairs) {
    std::fprintf(out, "constexpr char %s_pairs[] =\n", n.c_str());
    write_bytes(out, little_endian(t.pairs));
    std::fputs("    ;\n", out);
  }
  if (t.has_triples) {
    std::fprintf(out, "constexpr char %s_triples[] =\n", n.c_str());
    write_bytes(out, little_endian(t.triples));
    std::fputs("    ;\n", out);
  }
  std::fprintf(out, "constexpr FourByteRange %s_four_byte[] = {\n", n.c_str());
  for (const Range& r : t.four_byte)
    std::fprintf(out, "    {%uu, 0x%Xu, %uu},\n", r.first_index, r.first_code_point, r.count);
  std::fputs("    {0, 0, 0},\n};\n", out);
  std::fprintf(out, "constexpr ByteForm %s_preferred[] = {\n", n.c_str());
  for (const auto& [cp, bytes] : t.preferred) std::fprintf(out, "    {0x%Xu, 0x%Xu},\n", cp, bytes);
  std::fputs("    {0, 0},\n};\n", out);
  std::fprintf(out, "constexpr ByteForm %s_astral[] = {\n", n.c_str());
  for (const auto& [cp, bytes] : t.astral) std::fprintf(out, "    {0x%Xu, 0x%Xu},\n", cp, bytes);
  std::fputs("    {0, 0},\n};\n\n", out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: charset_tables_generator OUTPUT.cpp");
  // The enumerators of Charset, in their order, and the iconv names their tables come from.
  const std::pair<const char*, const char*> charsets[] = {
      {"gbk", "CP936"},    {"gb2312", "GB2312"},       {"gb18030", "GB18030"},
      {"big5", "CP950"},   {"shift_jis", "CP932"},     {"euc_jp", "EUC-JP"},
      {"euc_kr", "CP949"}, {"windows_1252", "CP1252"},
  };
  std::vector<Table> tables;
  for (const auto& [name, iconv_name] : charsets) {
    tables.push_back(make_table(name, iconv_name));
    find_preferred_forms(tables.back());
  }
  const std::string path = argv[1];
  const std::string temporary = path + ".part";
  std::FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) fail("cannot write " + temporary);
  std::fputs(
      "// Generated by charset_tables_generator from the build machine's iconv; do not edit.\n"
      "#include \"engine/charset_data.h\"\n\nnamespace quillmere {\nnamespace {\n\n",
      out);
  for (const Table& t : tables) write_table(out, t);
  std::fputs("}  // namespace\n\nconst CharsetData& charset_data(Charset charset) {\n", out);
  std::fputs("  static constexpr CharsetData kData[] = {\n", out);
  for (const Table& t : tables) {
    const std::string n = t.name;
    std::fprintf(out, "      {\"%s\", {%s_singles, 1024}, ", t.iconv_name.c_str(), n.c_str());
    if (t.has_pairs)
      std::fprintf(out, "{%s_pairs, %zu}, ", n.c_str(), t.pairs.size() * 2);
    else
      std::fputs("{}, ", out);
    if (t.has_triples)
      std::fprintf(out, "{%s_triples, %zu}, ", n.c_str(), t.triples.size() * 2);
    else
      std::fputs("{}, ", out);
    std::fprintf(out, "{%s_four_byte, %zu}, {%s_preferred, %zu}, {%s_astral, %zu}},\n", n.c_str(),
                 t.four_byte.size(), n.c_str(), t.preferred.size(), n.c_str(), t.astral.size());
  }
  std::fputs("  };\n  return kData[static_cast<int>(charset)];\n}\n\n}  // namespace quillmere\n",
             out);
  if (std::fclose(out) != 0) fail("cannot write " + temporary);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) fail("cannot write " + path);
  return 0;
}
