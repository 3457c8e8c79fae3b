// Output copies: where they go and how their bytes are written.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// stem + "OK" + extension, in the same folder. Both '/' and '\' separate folders,
// on every platform; the extension starts at the last dot of the final component,
// unless only dots stand before that dot.
std::string output_copy_path(std::string_view input_path);

// Writes the working text as UTF-8 with every LF as CR LF. Throws FileError.
void write_output_copy(std::string_view path, std::string_view text);

}  // namespace quillmere
