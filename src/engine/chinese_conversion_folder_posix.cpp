// Where OpenCC's configurations and dictionaries are on Linux: the system's data folder of
// the conversion library, found when the program was built; files opened by their paths.
#include "engine/chinese_converter.h"

namespace quillmere {

std::string chinese_conversion_folder() {
  return QUILLMERE_OPENCC_DATA_DIR;
}

std::FILE* open_conversion_file(const std::string& utf8_path) {
  return std::fopen(utf8_path.c_str(), "rb");
}

}  // namespace quillmere
