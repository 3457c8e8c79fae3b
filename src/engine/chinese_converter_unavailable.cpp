// ChineseConverter in a build without OpenCC (a Windows prefix the superbuild made without
// it): every configuration is unavailable, so every conversion rule is refused before any
// file is read, as a rule whose configuration does not load.
#include "engine/chinese_converter.h"
#include "engine/failure.h"

namespace quillmere {

struct ChineseConverter::Library {};

ChineseConverter::ChineseConverter(std::unique_ptr<Library> library)
    : library_(std::move(library)) {}
ChineseConverter::~ChineseConverter() = default;

std::shared_ptr<const ChineseConverter> ChineseConverter::of(ChineseConversion conversion) {
  throw FailureError(ChineseConversionUnavailable{std::string(conversion_name(conversion)),
                                                  "this build has no OpenCC"});
}

std::string ChineseConverter::convert(std::string_view text) const {
  return std::string(text);
}

std::optional<ChineseConverter::Converted> ChineseConverter::convert_counting(
    std::string_view text, const ProgressPart*) const {
  return Converted{std::string(text), 0};
}

std::string chinese_conversion_folder() {
  return {};
}

std::FILE* open_conversion_file(const std::string&) {
  return nullptr;
}

}  // namespace quillmere
