// What goes wrong reading and writing rule files: the technical descriptions.
#include "rule_sets/rule_file_errors.h"

#include <utility>

namespace quillmere {

namespace {

std::string technical_description(RuleFileError::Kind kind, const std::string& detail,
                                  std::size_t byte_offset, int nesting_limit) {
  using Kind = RuleFileError::Kind;
  switch (kind) {
    case Kind::unreadable:
      return "rule file unreadable: " + detail;
    case Kind::not_utf8:
      return "rule file not UTF-8 at byte offset " + std::to_string(byte_offset);
    case Kind::not_json:
      return "rule file not JSON: " + detail;
    case Kind::not_rule_file:
      return "JSON without the shape of a rule file";
    case Kind::rule_not_text:
      return "rule file with a \"find\" or \"replace\" that is not a string";
    case Kind::too_deeply_nested:
      return "rule file nested deeper than " + std::to_string(nesting_limit) +
             " levels at byte offset " + std::to_string(byte_offset);
  }
  return "rule file error";
}

}  // namespace

RuleFileError::RuleFileError(Kind kind, std::string detail, std::size_t byte_offset,
                             int nesting_limit)
    : std::runtime_error(technical_description(kind, detail, byte_offset, nesting_limit)),
      kind_(kind),
      detail_(std::move(detail)),
      byte_offset_(byte_offset),
      nesting_limit_(nesting_limit) {}

void RuleFileError::set_file(std::string path, std::string file_bytes) {
  path_ = std::move(path);
  file_bytes_ = std::move(file_bytes);
}

void RuleFileError::set_place(std::size_t line, std::size_t column) {
  line_ = line;
  column_ = column;
}

void RuleFileError::set_syntax(Syntax syntax, std::string found, Expected expected) {
  syntax_ = syntax;
  found_ = std::move(found);
  expected_ = expected;
}

void RuleFileError::set_shape(Shape shape, std::size_t rule_index, std::string member) {
  shape_ = shape;
  rule_index_ = rule_index;
  member_ = std::move(member);
}

RuleFormError::RuleFormError(std::size_t byte_offset)
    : std::runtime_error("text to write not UTF-8 at byte offset " + std::to_string(byte_offset)),
      byte_offset_(byte_offset) {}

}  // namespace quillmere
