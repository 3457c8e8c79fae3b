// The words of a folder's walk and of the output folder.
#include "messages/folder_texts.h"

#include "messages/system_error_text.h"

namespace quillmere {

std::string skipped_binary_line(std::string_view path) {
  return "跳过二进制文件: " + std::string(path);
}

std::string output_folder_not_writable_text(std::string_view folder, const SystemError& reason) {
  std::string text = "输出文件夹 " + std::string(folder) + " 无法写入";
  // The reason's source decides how its numeric code becomes words. The code is narrowed to int
  // for the C library and to unsigned long for Windows, and a none source leaves the text ending
  // at "无法写入" with no colon.
  switch (reason.source) {
    case SystemError::Source::c_library:
      text += ": " + c_library_error_text(static_cast<int>(reason.code));
      break;
    case SystemError::Source::windows:
      text += ": " + windows_error_text(static_cast<unsigned long>(reason.code));
      break;
    case SystemError::Source::none:
      break;
  }
  return text;
}

}  // namespace quillmere
