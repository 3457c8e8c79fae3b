// The rule table as a view of the rule-list model.
#include "app/rule_list/rule_list_view.h"

#include <cmath>
#include <vector>

#include "messages/chinese_conversion_text.h"
#include "messages/rule_table_texts.h"
#include "tk/tooltip.h"

namespace quillmere {

namespace {

// One column's look, at the same index as its name in kRuleTableColumns: set_up_rule_table pairs
// the two arrays by position, so their orders must agree.
struct Column {
  const char* heading;
  int width;  // at 96 DPI
  const char* anchor;
  bool stretches;
};

// 296 pixels of the table's 301 at 96 DPI, the rest its border.
constexpr Column kColumns[] = {
    {"启用", 38, "center", false}, {"查找", 84, "w", true},  {"替换", 84, "w", true},
    {"选项", 48, "w", false},      {"次数", 42, "e", false},
};

}  // namespace

// Names the columns from kRuleTableColumns, then gives each the heading, width, anchor and stretch
// of kColumns at the same index, scaled from 96 DPI to `dpi`. The two tags colour the rows that
// rule_table_row marks, and the last two calls link the table and the scroll bar both ways.
void set_up_rule_table(const tk::TreeView& table, const tk::Widget& scroll_bar, int dpi) {
  std::vector<std::string> names(std::begin(kRuleTableColumns), std::end(kRuleTableColumns));
  table.configure("-columns", table.interp().make_list(names));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Column& column = kColumns[i];
    // Rounded to the nearest pixel, e.g. the 38-pixel 启用 column at 120 DPI: 38 * 120 / 96 = 47.5,
    // which lround makes 48, with a minimum width of 24.
    const int width = static_cast<int>(std::lround(column.width * dpi / 96.0));
    table.call("heading", names[i], "-text", column.heading, "-anchor", "center");
    table.call("column", names[i], "-width", std::to_string(width), "-minwidth",
               std::to_string(width / 2), "-anchor", column.anchor, "-stretch",
               column.stretches ? "1" : "0");
  }
  // Grey text for a rule that is switched off.
  table.call("tag", "configure", "off", "-foreground", "#8c8c8c");
  // A shaded background for a switched-on rule that made no replacement.
  table.call("tag", "configure", "unused", "-background", "#fde8cf");
  table.configure("-yscrollcommand", scroll_bar.path() + " set");
  scroll_bar.configure("-command", table.path() + " yview");
}

// One row's cells, in column order, and its tags.
tk::TreeRow rule_table_row(const Rule& rule, RuleListModel::Count count) {
  // A conversion rule has no texts: its description stands in the find column.
  tk::TreeRow row{{std::string(enabled_mark(rule.enabled)),
                   rule.convert ? conversion_rule_text(*rule.convert) : one_line(rule.find),
                   one_line(rule.replace), option_marks(rule), count_cell(count)},
                  {}};
  if (!rule.enabled) row.tags.push_back("off");
  // Only a rule that was counted and found nothing is marked: no count (nullopt) means it has not
  // been counted, not that it counted 0, and a rule switched off gets only "off".
  if (count && *count == 0 && rule.enabled) row.tags.push_back("unused");
  return row;
}

// The lambda keeps its own copies of the table and caption handles. Each change re-renders as
// little as its kind allows, and the caption is updated after every kind.
RuleListModel::View rule_table_view(tk::TreeView table, tk::Label caption) {
  return [table, caption](const RuleListModel& model, const RuleListModel::Change& change) {
    using Kind = RuleListModel::Change::Kind;
    switch (change.kind) {
      // Every rule may differ: all rows are built again and replace the table's.
      case Kind::reset: {
        std::vector<tk::TreeRow> rows;
        rows.reserve(model.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
          rows.push_back(rule_table_row(model.at(i), model.count_at(i)));
        }
        table.set_rows(rows);
        break;
      }
      case Kind::appended:
        // Only the new last row is added, then scrolled into sight by its item name.
        table.append(rule_table_row(model.at(change.index), model.count_at(change.index)));
        table.call("see", tk::TreeView::item_of(change.index));
        break;
      case Kind::removed: {
        // The items after it are named by their rows: render them anew.
        std::vector<tk::TreeRow> rows;
        for (std::size_t i = 0; i < model.size(); ++i) {
          rows.push_back(rule_table_row(model.at(i), model.count_at(i)));
        }
        table.set_rows(rows);
        break;
      }
      case Kind::changed:
        // Only that row is rendered again, in place.
        table.set_row(change.index,
                      rule_table_row(model.at(change.index), model.count_at(change.index)));
        break;
    }
    // The count in the caption follows every change, including a removal or a reset to an empty
    // list.
    caption.set_text(rule_table_caption(model.size()));
  };
}

// An index past the last rule, e.g. a point below the last row, gives an empty string, which means
// no tooltip text.
std::string rule_table_tooltip(const RuleListModel& model, std::size_t index) {
  if (index >= model.size()) return {};
  return rule_tooltip(model.at(index), model.count_at(index),
                      static_cast<std::size_t>(tk::kRowTooltipLimit));
}

}  // namespace quillmere
