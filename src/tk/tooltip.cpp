// Tooltips, in Tcl: the texts of widgets in one array, one small override-redirect window
// for every tooltip.
#include "tk/tooltip.h"

#include "tk/interpreter.h"

namespace quillmere::tk {

namespace {

// One tooltip window exists at a time, because popup destroys .quillmere_tooltip before building a
// new one. texts is keyed by widget path. shown_row holds {widget index} so that motion within the
// same row does not rebuild the window on every pixel; hide empties it, so the next row, or the
// same row entered again, pops up afresh. The state mask 0x1f00 covers the Button1 to Button5
// bits, so any held button hides the tooltip. A row text longer than limit keeps its first limit
// characters plus "…".
constexpr const char* kTooltipScript = R"tcl(
namespace eval ::quillmere::tooltip {
  variable texts
  # The list box and the index of the row whose text is shown, if any.
  variable shown_row {}
  proc popup {w text} {
    set tip .quillmere_tooltip
    destroy $tip
    toplevel $tip -background #ffffe0
    wm overrideredirect $tip 1
    pack [label $tip.text -text $text -background #ffffe0 -justify left -padx 4 -pady 2 \
              -wraplength 600]
    # Beside the pointer, but not past the right edge of the screen.
    update idletasks
    set x [expr {[winfo pointerx $w] + 12}]
    set right [expr {[winfo screenwidth $w] - [winfo reqwidth $tip]}]
    if {$x > $right} { set x [expr {max(0, $right)}] }
    wm geometry $tip +$x+[expr {[winfo pointery $w] + 16}]
  }
  proc show {w} {
    variable texts
    if {![info exists texts($w)] || $texts($w) eq ""} return
    popup $w $texts($w)
  }
  # The widget's own text, when it is too wide for the widget to show whole.
  proc show_own {w} {
    set text [$w cget -text]
    if {$text eq "" || [font measure [$w cget -font] $text] <= [winfo width $w]} return
    popup $w $text
  }
  proc hide {} {
    variable shown_row
    set shown_row {}
    destroy .quillmere_tooltip
  }
  # The pointer moved to x, y over the list box w with the modifier and button state s.
  proc row_motion {w x y s limit} {
    variable shown_row
    # Buttons 1 to 5 held: a selection or a drag, not a rest.
    if {$s & 0x1f00} { hide; return }
    set index [$w nearest $y]
    set box [$w bbox $index]
    if {$index < 0 || $box eq ""} { hide; return }
    lassign $box text_x text_y text_width text_height
    # Below the last row there is no row.
    if {$y > $text_y + $text_height + [$w cget -selectborderwidth]} { hide; return }
    set inset [expr {[$w cget -borderwidth] + [$w cget -highlightthickness]}]
    if {$text_x >= $inset && $text_x + $text_width <= [winfo width $w] - $inset} {
      hide
      return
    }
    if {$shown_row eq [list $w $index]} return
    set text [$w get $index]
    if {[string length $text] > $limit} { set text "[string range $text 0 $limit-1]…" }
    popup $w $text
    set shown_row [list $w $index]
  }
  # The same over a tree view's rows, the text of a row from the command `text_of`.
  proc tree_motion {w x y s text_of} {
    variable shown_row
    if {$s & 0x1f00} { hide; return }
    set item [$w identify item $x $y]
    if {$item eq "" || [$w identify region $x $y] ne "cell"} { hide; return }
    if {$shown_row eq [list $w $item]} return
    set text [{*}$text_of $item]
    if {$text eq ""} { hide; return }
    popup $w $text
    set shown_row [list $w $item]
  }
}
)tcl";

void load_tooltip_script(Interpreter& interp) {
  // The namespace exists only after the script has run, so the script is evaluated once for each
  // interpreter, however many widgets get tooltips.
  if (interp.eval("namespace exists ::quillmere::tooltip") != "1") interp.eval(kTooltipScript);
}

}  // namespace

void set_tooltip(const Widget& widget, const std::string& text) {
  Interpreter& interp = widget.interp();
  load_tooltip_script(interp);
  // The text lives in an array element named by the widget's path, so a second call overwrites it
  // and show reads the newest text; an empty text makes show return before popup.
  interp.set_var("::quillmere::tooltip::texts(" + widget.path() + ")", text);
  // %W becomes the widget's path when the event fires, which is the array key show looks up.
  interp.call("bind", widget.path(), "<Enter>", "::quillmere::tooltip::show %W");
  interp.call("bind", widget.path(), "<Leave>", "::quillmere::tooltip::hide");
}

void set_own_text_tooltip(const Widget& widget) {
  Interpreter& interp = widget.interp();
  load_tooltip_script(interp);
  // show_own reads -text, -font and the width at <Enter>, so later changes to the label's text are
  // seen without binding again.
  interp.call("bind", widget.path(), "<Enter>", "::quillmere::tooltip::show_own %W");
  interp.call("bind", widget.path(), "<Leave>", "::quillmere::tooltip::hide");
}

void set_row_tooltips(const ListBox& list) {
  Interpreter& interp = list.interp();
  load_tooltip_script(interp);
  // %s hands the event's modifier and button state to row_motion; the limit becomes the last word
  // of the command.
  list.bind("<Motion>",
            "::quillmere::tooltip::row_motion %W %x %y %s " + std::to_string(kRowTooltipLimit));
  // The list's class bindings (selection, scrolling) still run after these.
  for (const char* sequence : {"<Leave>", "<ButtonPress>", "<MouseWheel>"}) {
    list.bind(sequence, "::quillmere::tooltip::hide");
  }
}

void set_tree_row_tooltips(const TreeView& tree,
                           std::function<std::string(std::size_t row)> text_of) {
  Interpreter& interp = tree.interp();
  load_tooltip_script(interp);
  // The tree's path, which starts with ".", is appended to the name: a tree at ".files" gets
  // "::quillmere::tooltip::text_of.files", so each tree has a command of its own.
  const std::string command = "::quillmere::tooltip::text_of" + tree.path();
  interp.create_command(command, [text_of = std::move(text_of)](const CommandArgs& args) {
    const std::string& item = args.at(0);
    // Items not named "r" plus a number give an empty text, which tree_motion treats as "hide";
    // "r12" asks text_of for row 12.
    if (item.size() < 2 || item[0] != 'r') return std::string();
    return text_of(static_cast<std::size_t>(std::stoul(item.substr(1))));
  });
  tree.bind("<Motion>", "::quillmere::tooltip::tree_motion %W %x %y %s " + command);
  // Unlike the list box, a key press also hides a tree's tooltip.
  for (const char* sequence : {"<Leave>", "<ButtonPress>", "<MouseWheel>", "<KeyPress>"}) {
    tree.bind(sequence, "::quillmere::tooltip::hide");
  }
}

}  // namespace quillmere::tk
