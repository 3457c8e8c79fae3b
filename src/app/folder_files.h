// The files a folder gives the file list: those inside it and its subfolders whose
// extensions are those of the import dialog's supported types.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The extensions of the supported file types, in the order of the import dialog.
inline constexpr std::array<std::string_view, 5> kSupportedExtensions = {".txt", ".md", ".html",
                                                                         ".csv", ".json"};

// Whether the name ends in a supported extension, compared without regard to ASCII case
// (".TXT" is one), as the dialog's patterns ("*.txt") match it.
bool has_supported_extension(std::string_view name);

// The regular files with a supported extension inside `folder` and, at any depth, its
// subfolders, as path texts that begin with `folder`, sorted by path (component by
// component, each compared by its code units). A link to a folder is followed, but no
// folder is walked twice, so that links cannot lead into a loop; a link to a file counts
// as that file. Subfolders that cannot be read are passed over. Empty when `folder` is no
// folder or holds no such file.
std::vector<std::string> supported_files_in_folder(std::string_view folder);

// The paths of a drop or a chooser as the file list takes them: a folder that holds
// supported files stands for those files (supported_files_in_folder); every other path,
// a folder without such files included, stays as it is. The order of `paths` is kept.
std::vector<std::string> with_folders_opened(const std::vector<std::string>& paths);

}  // namespace quillmere
