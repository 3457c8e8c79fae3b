// The main window's layout as it stands on the screen: where each widget of the table was
// placed and what its text needs there. For the tests that check the layout at a
// display's resolution, in the window tests and through the report the program prints
// when its layout report is asked for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

struct WidgetExtent {
  std::string_view id;  // the widget's id in the widget table
  tk::Placement box;    // where the toolkit put it, inside the main window
  // What its text needs in the widget's font: the natural width with the widget's own
  // padding and, for a check button, its indicator; the font's line height. For a table,
  // the width it would need for every heading to fit its column (see measure_layout).
  // Both 0 for a widget without text.
  int text_width = 0;
  int text_height = 0;
};

struct LayoutMeasures {
  int dpi;  // the display's resolution, as the layout was scaled for it
  int window_width;
  int window_height;
  std::vector<WidgetExtent> widgets;  // in the order of the widget table
};

// Brings the window's geometry up to date and measures it.
LayoutMeasures measure_layout(tk::Interpreter& interp);

// The measures as lines of words: "window DPI WIDTH HEIGHT", then one line per widget,
// "ID X Y WIDTH HEIGHT TEXT_WIDTH TEXT_HEIGHT".
std::string layout_report(const LayoutMeasures& measures);

// Set in the environment (to anything), the program prints its layout report once the
// window stands, and ends. Only the layout tests under Wine set it.
inline constexpr const char* kLayoutReportVariable = "QUILLMERE_LAYOUT_REPORT";

}  // namespace quillmere
