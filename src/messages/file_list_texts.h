// What the window says about its file list: the statuses of its commands and of the walk
// of a dropped or chosen folder, the question past many files, its pop-up menu's entries
// and its failures.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere {

// "已添加 N 个文件": every way into the list says how many rows it added; after a folder's
// walk also what it left out: "已添加 120 个文件，跳过 3 个二进制文件、40 个其他类型" (each
// part only when its count is not 0).
std::string files_added_status(std::size_t count, std::size_t binary = 0,
                               std::size_t other_types = 0);
inline constexpr std::string_view kFileListClearedStatus = "文件列表已清空";

// The folder chooser's title; its menu entry adds "…".
inline constexpr std::string_view kImportFolderTitle = "导入文件夹";
// The pop-up menu's entries (the preview's own is its title, kPreviewTitle).
inline constexpr std::string_view kDeleteFileEntry = "删除文件";
inline constexpr std::string_view kOpenFileFolderEntry = "打开文件所在文件夹";

// A chosen folder without files the filter takes: the info box's title and text, naming
// the filter's patterns (separated by spaces) and the folder as shown.
inline constexpr std::string_view kNoSupportedFilesTitle = "提示";
std::string no_supported_files_text(std::string_view extensions, std::string_view folder);

// "正在扫描文件夹… N" while a walk goes on; the Convert button meanwhile; the status after
// the walk was stopped.
std::string scanning_status(std::size_t found);
inline constexpr std::string_view kStopScanText = "停止扫描";
inline constexpr std::string_view kScanStoppedStatus = "已停止扫描文件夹，未添加文件";

// Past `limit` files: the box's title and question (是 goes on and adds them all), and
// the status after 否.
inline constexpr std::string_view kManyFilesTitle = "文件很多";
std::string past_limit_question(std::size_t limit);
std::string none_added_status(std::size_t limit);

// "打开文件所在文件夹" could not open the folder of `row`: it names none, or the desktop
// failed (`reason`).
std::string no_folder_part_text(std::string_view row);
std::string open_folder_failure_text(std::string_view folder, std::string_view reason);

}  // namespace quillmere
