// Where the packaged program's Tcl and Tk script libraries are: lib\ beside the program.
#pragma once

#include <string>

namespace quillmere::desktop {

// Windows: the folder lib\ beside the program's own file (found by its wide path), which
// holds tcl8.6\ and tk8.6\, as a UTF-8 path that Tcl can open. Tcl 8.6 cannot open a path
// with a character beyond the basic plane (an emoji in a folder's name): it turns every
// path into its long form, short (8.3) names included, and then fails to convert the
// surrogate pair back. For such a folder a copy in the temporary folder is used, made
// once per folder (again when its scripts change). Throws std::runtime_error, in Chinese
// for the user, when the libraries are not there or cannot be copied.
std::string packaged_script_library();

}  // namespace quillmere::desktop
