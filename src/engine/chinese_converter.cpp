// OpenCC behind ChineseConverter: the configurations loaded once and shared, the text
// converted in pieces of whole lines, the changed lines counted.
#include "engine/chinese_converter.h"

#include <cstdio>
#include <exception>
#include <list>
#include <map>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/DictGroup.hpp>
#include <opencc/MarisaDict.hpp>
#include <opencc/MaxMatchSegmentation.hpp>

#include "engine/failure.h"
#include "engine/rule_stages.h"
#include "fs/file_io.h"

namespace quillmere {

struct ChineseConverter::Library {
  opencc::ConverterPtr converter;
};

ChineseConverter::ChineseConverter(std::unique_ptr<Library> library)
    : library_(std::move(library)) {}
ChineseConverter::~ChineseConverter() = default;

namespace {

using nlohmann::json;

// A configuration that cannot be used: what is wrong, in the library's terms.
struct BadConfiguration {
  std::string text;
};

// A dictionary file of the folder, loaded once while any configuration holds it (t2s and
// tw2s share TSPhrases.ocd2). The program opens it itself, by its UTF-8 path: OpenCC's own
// file opening takes narrow paths, which on Windows cannot name every folder.
opencc::DictPtr dictionary_file(const std::string& folder, const std::string& file) {
  static std::map<std::string, std::weak_ptr<opencc::Dict>> loaded;  // under of()'s lock
  if (auto held = loaded[file].lock()) return held;
  if (file.empty() || file.find_first_of("/\\") != std::string::npos || !file.ends_with(".ocd2"))
    throw BadConfiguration{"unsupported dictionary file " + file};
  const std::string path = folder + "/" + file;
  std::FILE* stream = open_conversion_file(path);
  if (!stream) throw BadConfiguration{"cannot open " + path};
  opencc::DictPtr dict;
  try {
    dict = opencc::MarisaDict::NewFromFile(stream);
  } catch (...) {
    std::fclose(stream);
    throw;
  }
  std::fclose(stream);
  loaded[file] = dict;
  return dict;
}

// A "dict" member of a configuration: an ocd2 file, or a group of dictionaries.
opencc::DictPtr dictionary(const std::string& folder, const json& entry) {
  const std::string type = entry.at("type").get<std::string>();
  if (type == "ocd2") return dictionary_file(folder, entry.at("file").get<std::string>());
  if (type == "group") {
    std::list<opencc::DictPtr> dicts;
    for (const json& member : entry.at("dicts")) dicts.push_back(dictionary(folder, member));
    return std::make_shared<opencc::DictGroup>(dicts);
  }
  throw BadConfiguration{"unsupported dictionary type " + type};
}

// The converter a configuration describes: maximal-match segmentation by its dictionary,
// then each conversion of its chain.
opencc::ConverterPtr converter_of(const std::string& folder, const std::string& text) {
  const json config = json::parse(text);
  const json& segmentation = config.at("segmentation");
  if (segmentation.at("type").get<std::string>() != "mmseg")
    throw BadConfiguration{"unsupported segmentation " + segmentation.at("type").dump()};
  auto segments =
      std::make_shared<opencc::MaxMatchSegmentation>(dictionary(folder, segmentation.at("dict")));
  std::list<opencc::ConversionPtr> conversions;
  for (const json& step : config.at("conversion_chain"))
    conversions.push_back(
        std::make_shared<opencc::Conversion>(dictionary(folder, step.at("dict"))));
  return std::make_shared<opencc::Converter>(
      config.value("name", std::string()), segments,
      std::make_shared<opencc::ConversionChain>(conversions));
}

}  // namespace

std::shared_ptr<const ChineseConverter> ChineseConverter::of(ChineseConversion conversion) {
  // Loading t2s's dictionaries takes tens of milliseconds: once for all the converters
  // and files of a run, and again only after every holder let it go.
  static std::mutex mutex;
  static std::map<ChineseConversion, std::weak_ptr<const ChineseConverter>> loaded;
  const std::lock_guard lock(mutex);
  if (auto held = loaded[conversion].lock()) return held;

  const std::string name(conversion_name(conversion));
  const std::string folder = chinese_conversion_folder();
  auto library = std::make_unique<Library>();
  try {
    library->converter = converter_of(folder, read_file_bytes(folder + "/" + name + ".json"));
  } catch (const FailureError& e) {
    throw FailureError(ChineseConversionUnavailable{name, technical_text(e.failure())});
  } catch (const BadConfiguration& e) {
    throw FailureError(ChineseConversionUnavailable{name, e.text});
  } catch (const std::exception& e) {
    throw FailureError(ChineseConversionUnavailable{name, e.what()});
  }
  std::shared_ptr<const ChineseConverter> made(new ChineseConverter(std::move(library)));
  loaded[conversion] = made;
  return made;
}

std::string ChineseConverter::convert(std::string_view text) const {
  return library_->converter->Convert(std::string(text));
}

namespace {

// The lines of `before` and `after` (cut at LF) that differ, the first against the first;
// a line that only one of them has counts as well.
std::size_t lines_changed(std::string_view before, std::string_view after) {
  std::size_t changed = 0;
  while (!before.empty() || !after.empty()) {
    const std::size_t b = before.find('\n');
    const std::size_t a = after.find('\n');
    const std::string_view line_before = before.substr(0, b);
    const std::string_view line_after = after.substr(0, a);
    if (line_before != line_after) ++changed;
    before = b == std::string_view::npos ? std::string_view() : before.substr(b + 1);
    after = a == std::string_view::npos ? std::string_view() : after.substr(a + 1);
  }
  return changed;
}

}  // namespace

std::optional<ChineseConverter::Converted> ChineseConverter::convert_counting(
    std::string_view text, const ProgressPart* progress) const {
  // No phrase spans a line break, so whole lines convert as the whole text does; pieces
  // of about a MiB keep the library's own copies small and let a stop come in between.
  constexpr std::size_t kPiece = 1 << 20;
  Converted out;
  out.text.reserve(text.size() + text.size() / 8);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at + kPiece;
    if (end >= text.size()) {
      end = text.size();
    } else {
      const std::size_t line_end = text.find('\n', end);
      end = line_end == std::string_view::npos ? text.size() : line_end + 1;
    }
    const std::string_view piece = text.substr(at, end - at);
    const std::string converted = convert(piece);
    out.changed_lines += lines_changed(piece, converted);
    out.text += converted;
    at = end;
    if (progress && !progress->reached(static_cast<double>(at) / static_cast<double>(text.size())))
      return std::nullopt;
  }
  return out;
}

}  // namespace quillmere
