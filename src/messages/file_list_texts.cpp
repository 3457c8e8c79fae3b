// What the window says about its file list.
#include "messages/file_list_texts.h"

namespace quillmere {

// Builds the count first and adds a "，跳过 …" clause for skipped files.
std::string files_added_status(std::size_t count, std::size_t binary, std::size_t other_types) {
  std::string text = "已添加 " + std::to_string(count) + " 个文件";
  // When nothing was skipped the status stops at the count, so a plain add never shows the "跳过"
  // clause.
  if (binary == 0 && other_types == 0) return text;
  text += "，跳过 ";
  if (binary != 0) text += std::to_string(binary) + " 个二进制文件";
  // The 、 separator goes in only when both counts are nonzero. For example, count 120, binary 3
  // and other_types 0 give "已添加 120 个文件，跳过 3 个二进制文件" with no dangling separator.
  if (binary != 0 && other_types != 0) text += "、";
  if (other_types != 0) text += std::to_string(other_types) + " 个其他类型";
  return text;
}

std::string no_supported_files_text(std::string_view extensions, std::string_view folder) {
  return "所选文件夹中（包括子文件夹）没有支持的文件（" + std::string(extensions) + "）：\n" +
         std::string(folder);
}

std::string scanning_status(std::size_t found) {
  return "正在扫描文件夹… " + std::to_string(found);
}

std::string past_limit_question(std::size_t limit) {
  // The question tells the user that 否 adds nothing; none_added_status then reports that outcome
  // with the same limit.
  return "文件夹中支持的文件已超过 " + std::to_string(limit) +
         " 个，扫描还没有结束。\n要继续扫描，把它们全部加入文件列表吗？\n\n"
         "选“否”则不加入任何文件。";
}

std::string none_added_status(std::size_t limit) {
  return "未添加文件：文件夹中的文件超过 " + std::to_string(limit) + " 个";
}

std::string no_folder_part_text(std::string_view row) {
  return "无法打开文件所在文件夹: 路径没有文件夹部分: " + std::string(row);
}

std::string open_folder_failure_text(std::string_view folder, std::string_view reason) {
  return "无法打开文件所在文件夹 " + std::string(folder) + ": " + std::string(reason);
}

}  // namespace quillmere
