// The conversions between Simplified and Traditional Chinese, made by OpenCC: one loaded
// configuration, shared by every converter of a process, and its whole-text conversion
// with the count of the lines it changed.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/chinese_conversion.h"

namespace quillmere {

class ProgressPart;

// One configuration with its dictionaries, loaded. Converting is const and may run on
// several threads at once.
class ChineseConverter {
 public:
  ~ChineseConverter();
  ChineseConverter(const ChineseConverter&) = delete;
  ChineseConverter& operator=(const ChineseConverter&) = delete;

  // The configuration of that conversion, loaded once per process and kept while any
  // converter holds it (a later call for the same one shares it). Throws FailureError
  // (ChineseConversionUnavailable) when its files are missing or broken.
  static std::shared_ptr<const ChineseConverter> of(ChineseConversion conversion);

  // `text` converted, as OpenCC converts it: every character and phrase its dictionaries
  // know, line breaks and everything else as they are.
  std::string convert(std::string_view text) const;

  struct Converted {
    std::string text;
    std::size_t changed_lines = 0;  // the lines (ending at LF, or at the end) now different
  };
  // convert() in pieces of whole lines, with the count of the lines it changed; false from
  // `progress` (asked between pieces, with the fraction done) gives up: nothing then.
  std::optional<Converted> convert_counting(std::string_view text,
                                            const ProgressPart* progress) const;

 private:
  struct Library;
  explicit ChineseConverter(std::unique_ptr<Library> library);
  std::unique_ptr<Library> library_;
};

// The folder of OpenCC's configuration files (NAME.json) and dictionaries (*.ocd2), as a
// UTF-8 path: the system's on Linux, the "opencc" folder beside the program on Windows.
std::string chinese_conversion_folder();

// The file at the UTF-8 path opened for reading in binary, as OpenCC reads a dictionary;
// nothing when it cannot be opened.
std::FILE* open_conversion_file(const std::string& utf8_path);

}  // namespace quillmere
