// Where the packaged program's Tcl and Tk script libraries are: lib\ beside the program.
#pragma once

#include <string>

namespace quillmere::desktop {

// Windows: the folder lib\ beside the program's own file (found by its wide path), which
// holds tcl8.6\ and tk8.6\, as a UTF-8 path that Tcl can open. Tcl 8.6 cannot open a path
// with a character beyond the basic plane (an emoji in a folder's name), so such a path
// is given in its short form. Throws std::runtime_error, in Chinese for the user, when the
// libraries are not there or no form of their path can be opened by Tcl.
std::string packaged_script_library();

}  // namespace quillmere::desktop
