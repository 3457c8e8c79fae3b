// Texts made to fit a widget's width, measured in Tcl, where characters are counted as the
// font draws them.
#include "tk/text_fit.h"

namespace quillmere::tk {
namespace {

// The proc looks for the most characters that fit by binary search on `kept`, from 0 to one less
// than the text's length, so a text that does not fit whole always loses at least one character.
// Each candidate keeps kept / 2 characters from the start and the rest from the end: kept 5 gives
// 2 and 3, kept 4 gives 2 and 2. When not even one character fits, low stays 0 and "…" alone comes
// back.
constexpr const char* kElideProc = R"tcl(
namespace eval ::quillmere::text_fit {}
proc ::quillmere::text_fit::elide {w text width} {
  set font {}
  catch {set font [$w cget -font]}
  if {$font eq ""} { set font [ttk::style lookup [winfo class $w] -font] }
  if {$font eq ""} { set font TkDefaultFont }
  if {[font measure $font $text] <= $width} { return $text }
  set length [string length $text]
  # The most characters kept that fit: kept // 2 from the start, the rest from the end.
  set low 0
  set high [expr {$length - 1}]
  while {$low < $high} {
    set kept [expr {($low + $high + 1) / 2}]
    set head [expr {$kept / 2}]
    set candidate "[string range $text 0 [expr {$head - 1}]]…[string range $text end-[expr {$kept - $head - 1}] end]"
    if {[font measure $font $candidate] <= $width} { set low $kept } else { set high [expr {$kept - 1}] }
  }
  if {$low == 0} { return "…" }
  set head [expr {$low / 2}]
  return "[string range $text 0 [expr {$head - 1}]]…[string range $text end-[expr {$low - $head - 1}] end]"
}
)tcl";

}  // namespace

std::string elided_in_the_middle(const Widget& widget, const std::string& text, int width) {
  Interpreter& interp = widget.interp();
  // The proc is defined once in each interpreter; later calls find it with `info commands` and
  // skip evaluating the script again.
  if (interp.eval("info commands ::quillmere::text_fit::elide").empty()) interp.eval(kElideProc);
  return interp.call("::quillmere::text_fit::elide", widget.path(), text, std::to_string(width));
}

}  // namespace quillmere::tk
