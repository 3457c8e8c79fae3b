// How a rule's find and replace texts are read: the run's mode, or a rule's own.
#pragma once

namespace quillmere {

enum class SearchMode {
  plain,     // literal texts
  extended,  // literal texts with escapes such as \n and \t (see extended_escapes.h)
  pattern,   // regular expressions with substitution or numbering templates
};

}  // namespace quillmere
