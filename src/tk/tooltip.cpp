// Tooltips, in Tcl: the texts in one array, one small override-redirect window.
#include "tk/tooltip.h"

#include "tk/interpreter.h"

namespace quillmere::tk {

namespace {

constexpr const char* kTooltipScript = R"tcl(
namespace eval ::quillmere::tooltip {
  variable texts
  proc show {w} {
    variable texts
    if {![info exists texts($w)] || $texts($w) eq ""} return
    set tip .quillmere_tooltip
    destroy $tip
    toplevel $tip -background #ffffe0
    wm overrideredirect $tip 1
    pack [label $tip.text -text $texts($w) -background #ffffe0 -justify left -padx 4 -pady 2]
    wm geometry $tip +[expr {[winfo pointerx $w] + 12}]+[expr {[winfo pointery $w] + 16}]
  }
  proc hide {} { destroy .quillmere_tooltip }
}
)tcl";

}  // namespace

void set_tooltip(const Widget& widget, const std::string& text) {
  Interpreter& interp = widget.interp();
  if (interp.eval("namespace exists ::quillmere::tooltip") != "1") interp.eval(kTooltipScript);
  interp.set_var("::quillmere::tooltip::texts(" + widget.path() + ")", text);
  interp.call("bind", widget.path(), "<Enter>", "::quillmere::tooltip::show %W");
  interp.call("bind", widget.path(), "<Leave>", "::quillmere::tooltip::hide");
}

}  // namespace quillmere::tk
