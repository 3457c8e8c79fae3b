// The failure the Tk layer throws: a Tcl error, with the interpreter's message.
#pragma once

#include <stdexcept>

namespace quillmere::tk {

class TkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillmere::tk
