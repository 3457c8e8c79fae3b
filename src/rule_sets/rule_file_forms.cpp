// The byte forms of rule files and of the last-import record.
#include "rule_sets/rule_file_forms.h"

#include "rule_sets/json_text.h"

namespace quillmere {

std::string full_form(const RuleSet& rules) {
  return RuleDocument(rules).indented_text(JsonEscaping::minimal);
}

std::string add_merge_form(const RuleDocument& document) {
  return document.indented_text(JsonEscaping::minimal);
}

std::string delete_form(const RuleDocument& document) {
  return document.indented_text(JsonEscaping::printable_ascii);
}

std::string last_import_record_form(std::string_view path) {
  std::string out = "{\"last_imported_rule_file\": ";
  append_json_string(out, path, JsonEscaping::printable_ascii);
  out += '}';
  return out;
}

}  // namespace quillmere
