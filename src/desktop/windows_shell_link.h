// Windows only: shell link files (.lnk) read and written through the shell's COM objects.
#pragma once
#ifdef _WIN32

#include <filesystem>
#include <optional>

namespace quillmere::desktop {

// What a shell link says.
struct ShellLink {
  std::filesystem::path target;  // empty for a link to something that is no file
  std::filesystem::path working_folder;
  std::filesystem::path icon_file;  // empty when the link shows its target's icon
  int icon_index = 0;
};

// The shell link in the file `link`; nothing when it is not a shell link that can be read.
std::optional<ShellLink> read_shell_link(const std::filesystem::path& link);

// Writes `link` (replacing whatever file is there) as a shell link to the program `exe`:
// described as "Quillmere", working in exe's folder, with exe's first icon.
void write_program_link(const std::filesystem::path& link, const std::filesystem::path& exe);

// Makes sure `link` leads to `exe`: writes it when there is no file of that name, or
// when it is a shell link whose target file no longer exists. Anything else there (a link
// to a file that exists, a file that is no link) is left alone. True when it wrote.
bool ensure_program_link(const std::filesystem::path& link, const std::filesystem::path& exe);

}  // namespace quillmere::desktop

#endif  // _WIN32
