// The words of a folder's walk and of the output folder, shared by the window and the
// batch tool: the binary files left out, and an output folder that cannot be written.
#pragma once

#include <string>
#include <string_view>

#include "engine/failure.h"

namespace quillmere {

// "跳过二进制文件: PATH": the batch tool's line on standard error for each binary file a
// walk left out.
std::string skipped_binary_line(std::string_view path);

// "输出文件夹 DIR 无法写入: 没有访问权限" (without the reason when the system gave none).
std::string output_folder_not_writable_text(std::string_view folder, const SystemError& reason);

}  // namespace quillmere
