// UTF-8 texts to Tcl objects and back.
#include "tk/tcl_text.h"

#include <climits>

#include "tk/tk_error.h"

namespace quillmere::tk::detail {
namespace {

// Plain ASCII without NUL is the same in both forms and needs no conversion.
bool same_in_both_forms(std::string_view text) noexcept {
  // Tcl's internal form writes NUL as two bytes and differs from UTF-8 only in such cases.
  // Therefore only pure ASCII without NUL can be copied byte for byte.
  for (unsigned char c : text) {
    if (c == 0 || c >= 0x80) return false;
  }
  return true;
}

int checked_length(std::size_t size) {
  // Tcl takes lengths as int, so anything over INT_MAX bytes is refused rather than truncated.
  if (size > static_cast<std::size_t>(INT_MAX)) throw TkError("text too long for Tcl");
  return static_cast<int>(size);
}

}  // namespace

// Gets one UTF-8 encoding handle, released in the destructor, that every conversion in both
// directions shares.
TclText::TclText() : utf8_(Tcl_GetEncoding(nullptr, "utf-8")) {
  if (utf8_ == nullptr) throw TkError("Tcl has no utf-8 encoding");
}

TclText::~TclText() {
  Tcl_FreeEncoding(utf8_);
}

// ASCII text is copied straight into the object. Any other text is first converted from UTF-8 into
// Tcl's internal form in a DString. The DString is freed once Tcl_NewStringObj has copied it.
Tcl_Obj* TclText::new_obj(std::string_view utf8) const {
  const int length = checked_length(utf8.size());
  if (same_in_both_forms(utf8)) return Tcl_NewStringObj(utf8.data(), length);
  Tcl_DString converted;
  Tcl_ExternalToUtfDString(utf8_, utf8.data(), length, &converted);
  Tcl_Obj* obj = Tcl_NewStringObj(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
  Tcl_DStringFree(&converted);
  return obj;
}

std::string TclText::text_of(Tcl_Obj* obj) const {
  int length = 0;
  const char* bytes = Tcl_GetStringFromObj(obj, &length);
  return text_of(bytes, length);
}

// The reverse of new_obj: ASCII without NUL is copied as it is, and anything else is converted
// from Tcl's internal form to UTF-8 through a temporary DString.
std::string TclText::text_of(const char* tcl_string, int length) const {
  std::string_view internal(tcl_string, static_cast<std::size_t>(length));
  if (same_in_both_forms(internal)) return std::string(internal);
  Tcl_DString converted;
  Tcl_UtfToExternalDString(utf8_, tcl_string, length, &converted);
  std::string text(Tcl_DStringValue(&converted),
                   static_cast<std::size_t>(Tcl_DStringLength(&converted)));
  Tcl_DStringFree(&converted);
  return text;
}

}  // namespace quillmere::tk::detail
