// The main window's layout as it stands on the screen.
#include "app/window/layout_measures.h"

#include "app/window/widget_table.h"
#include "tk/main_window.h"

namespace quillmere {
namespace {

// A widget's place and its text's needs, as "x y width height text_width text_height"; for
// a table, its headings' needs.
// The natural width comes from a twin of the widget with the same text, style, padding
// and font, asking for no more width than the text takes (a themed button otherwise
// asks for at least eleven characters).
constexpr const char* kMeasureProc = R"tcl(
namespace eval ::quillmere::layout {}
# A table's headings: the width the table would need for the heading that is widest
# for its column to fit it (the table's width times the largest ratio of a heading's
# text, with the heading's padding, to its column's width), and the heading font's
# line height.
proc ::quillmere::layout::heading_needs {w} {
  set font [ttk::style lookup Heading -font]
  if {$font eq ""} { set font TkHeadingFont }
  set padding [ttk::style lookup Heading -padding]
  if {$padding eq ""} { set padding 3 }
  lassign $padding left top right bottom
  if {$right eq ""} { set right $left }
  set ratio 0.0
  foreach column [$w cget -columns] {
    set need [expr {[font measure $font [$w heading $column -text]] + $left + $right + 2}]
    set ratio [expr {max($ratio, double($need) / [$w column $column -width])}]
  }
  return [list [expr {int(ceil($ratio * [winfo width $w]))}] [font metrics $font -linespace]]
}
proc ::quillmere::layout::measure {w} {
  set box [list [winfo x $w] [winfo y $w] [winfo width $w] [winfo height $w]]
  set class [winfo class $w]
  if {$class eq "Treeview"} { return [concat $box [heading_needs $w]] }
  if {$class ni {TButton TCheckbutton TLabel}} { return [concat $box 0 0] }
  set style [$w cget -style]
  if {$style eq ""} { set style $class }
  set font [ttk::style lookup $style -font]
  set options [list -text [$w cget -text] -style $style -padding [$w cget -padding] -width 0]
  if {$class eq "TLabel" && [$w cget -font] ne ""} {
    set font [$w cget -font]
    lappend options -font $font
  }
  if {$font eq ""} { set font TkDefaultFont }
  set twin .quillmere_layout_twin
  [dict get {TButton ttk::button TCheckbutton ttk::checkbutton TLabel ttk::label} $class] \
      $twin {*}$options
  set width [winfo reqwidth $twin]
  destroy $twin
  return [concat $box $width [font metrics $font -linespace]]
}
)tcl";

}  // namespace

LayoutMeasures measure_layout(tk::Interpreter& interp) {
  interp.eval("update");
  interp.eval(kMeasureProc);
  LayoutMeasures measures{tk::screen_dpi(interp), std::stoi(interp.eval("winfo width .")),
                          std::stoi(interp.eval("winfo height .")), {}};
  for (const WidgetRow& row : widget_table()) {
    const std::vector<std::string> words = interp.list_elements(
        interp.call("::quillmere::layout::measure", "." + std::string(row.id)));
    WidgetExtent extent{row.id,
                        {std::stoi(words.at(0)), std::stoi(words.at(1)), std::stoi(words.at(2)),
                         std::stoi(words.at(3))},
                        std::stoi(words.at(4)),
                        std::stoi(words.at(5))};
    measures.widgets.push_back(extent);
  }
  return measures;
}

std::string layout_report(const LayoutMeasures& measures) {
  std::string report = "window " + std::to_string(measures.dpi) + " " +
                       std::to_string(measures.window_width) + " " +
                       std::to_string(measures.window_height) + "\n";
  for (const WidgetExtent& w : measures.widgets) {
    report.append(w.id);
    for (int number : {w.box.x, w.box.y, w.box.width, w.box.height, w.text_width, w.text_height}) {
      report += " " + std::to_string(number);
    }
    report += "\n";
  }
  return report;
}

}  // namespace quillmere
