// What the window says about the output folder: the question for a missing one, why one
// cannot take the copies, and how the window names it beside "输出文件路径".
#pragma once

#include <string>
#include <string_view>

#include "engine/failure.h"
#include "engine/output_folder_check.h"

namespace quillmere {

// The title of the output folder's boxes, and the question for a folder that is not there
// (是 makes it).
inline constexpr std::string_view kOutputFolderTitle = "输出文件夹";
inline constexpr std::string_view kCreateOutputFolderQuestion = "输出文件夹不存在，要创建吗？";
// The status once a folder is chosen, and the label while none is.
inline constexpr std::string_view kOutputFolderSetStatus = "输出文件夹已设置";
inline constexpr std::string_view kNoOutputFolderText = "未选择输出文件夹";

// Why copies cannot go into the folder, for an error box: "无法写入输出文件夹 /out: 没有访问权限",
// "输出文件夹 /out 不是文件夹", "输出文件夹不存在: /out". Empty for a usable one.
std::string output_folder_refusal(std::string_view folder, const OutputFolderState& state);

// "无法创建输出文件夹 /out: 没有访问权限".
std::string create_output_folder_failure(std::string_view folder, const SystemError& why);

// The tooltip over the folder's label and the button: the whole path.
std::string output_folder_tooltip(std::string_view folder);

}  // namespace quillmere
