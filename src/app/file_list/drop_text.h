// The text form of a drop: how the drop layer hands dropped names over, and how the file
// list reads paths back out of such a text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// Every name in double quotation marks, separated by single spaces, so that names with
// white space survive. (A name can never hold a quotation mark on Windows; elsewhere such
// a name cannot be carried by this form.)
std::string quote_dropped_names(const std::vector<std::string>& names);

// The paths of a drop text. Every run that starts with a double quotation mark, holds one
// or more other characters and ends with a double quotation mark gives the path inside
// it; when there is at least one such run, everything outside the runs is ignored.
// Otherwise the text is cut at (Unicode) white space and every non-empty piece is a path.
std::vector<std::string> parse_drop_text(std::string_view text);

}  // namespace quillmere
