// UTF-8 texts to Tcl objects and back, and reference-counted holding of Tcl objects.
// Internal to the Tk layer.
#pragma once

#include <tcl.h>

#include <string>
#include <string_view>

namespace quillmere::tk::detail {

// Holds one reference to a Tcl object for its lifetime.
class ObjRef {
 public:
  explicit ObjRef(Tcl_Obj* obj) noexcept : obj_(obj) { Tcl_IncrRefCount(obj_); }
  ~ObjRef() { Tcl_DecrRefCount(obj_); }
  ObjRef(const ObjRef& other) noexcept : ObjRef(other.obj_) {}
  ObjRef& operator=(const ObjRef&) = delete;
  Tcl_Obj* get() const noexcept { return obj_; }

 private:
  Tcl_Obj* obj_;
};

// Converts between plain UTF-8 and Tcl's internal form (which writes NUL as two bytes and
// may hold characters beyond U+FFFF differently). Needs the "utf-8" encoding handle.
class TclText {
 public:
  TclText();
  ~TclText();
  TclText(const TclText&) = delete;
  TclText& operator=(const TclText&) = delete;

  Tcl_Obj* new_obj(std::string_view utf8) const;  // a fresh object without references
  std::string text_of(Tcl_Obj* obj) const;
  std::string text_of(const char* tcl_string, int length) const;

 private:
  Tcl_Encoding utf8_;
};

}  // namespace quillmere::tk::detail
