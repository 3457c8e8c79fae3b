// Handles to Tk widgets.
#include "tk/widget.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "tk/tk_error.h"

namespace quillmere::tk {
namespace {

// The whole string must be a decimal number: "12" gives 12, while "", "-1" or "12a" throw TkError,
// because from_chars then fails or stops before the end.
std::size_t to_index(const std::string& text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw TkError("not an index: " + text);
  }
  return value;
}

}  // namespace

void Widget::configure(const std::string& option, std::string_view value) const {
  // The value goes as one word, so spaces in it do not split it into several arguments.
  interp_->call(path_, "configure", option, value);
}

std::string Widget::cget(const std::string& option) const {
  return interp_->call(path_, "cget", option);
}

void Widget::place(const Placement& at) const {
  interp_->call("place", path_, "-x", std::to_string(at.x), "-y", std::to_string(at.y), "-width",
                std::to_string(at.width), "-height", std::to_string(at.height));
}

void Widget::bind(const std::string& sequence, const std::string& script) const {
  interp_->call("bind", path_, sequence, script);
}

Widget create_widget(Interpreter& interp, const std::string& kind, const std::string& path,
                     const std::vector<std::string>& options) {
  // Options are appended word by word after kind and path, so they must alternate option names and
  // values.
  std::vector<std::string> words{kind, path};
  words.insert(words.end(), options.begin(), options.end());
  interp.call_words(words);
  return Widget(interp, path);
}

std::string bind_action(Interpreter& interp, const std::string& name,
                        std::function<void()> action) {
  // The command ignores its arguments and gives an empty result; the same name is returned for use
  // as a -command.
  interp.create_command(name, [action = std::move(action)](const CommandArgs&) {
    action();
    return std::string();
  });
  return name;
}

std::vector<std::string> ListBox::rows() const {
  // `get 0 end` yields a Tcl list, which list_elements splits into the rows' texts.
  return interp_->list_elements(call("get", "0", "end"));
}

void ListBox::append(std::string_view row) const {
  call("insert", "end", row);
}

void ListBox::append_all(const std::vector<std::string>& rows) const {
  // A hundred thousand rows of a folder one call each would hold the window for seconds;
  // in chunks the words of one call stay a modest list.
  constexpr std::size_t kRowsPerCall = 4096;
  // 10000 rows make three calls: rows 0 to 4095, 4096 to 8191, and 8192 to 9999.
  for (std::size_t first = 0; first < rows.size(); first += kRowsPerCall) {
    const std::size_t end = std::min(rows.size(), first + kRowsPerCall);
    std::vector<std::string> words = {path_, "insert", "end"};
    words.insert(words.end(), rows.begin() + static_cast<std::ptrdiff_t>(first),
                 rows.begin() + static_cast<std::ptrdiff_t>(end));
    interp_->call_words(words);
  }
}

void ListBox::insert(std::size_t index, std::string_view row) const {
  call("insert", std::to_string(index), row);
}

void ListBox::remove(std::size_t index) const {
  call("delete", std::to_string(index));
}

void ListBox::clear() const {
  call("delete", "0", "end");
}

std::optional<std::size_t> ListBox::selected_index() const {
  const std::vector<std::string> selected = interp_->list_elements(call("curselection"));
  if (selected.empty()) return std::nullopt;
  // curselection lists indices in increasing order, so the front is the lowest selected row.
  return to_index(selected.front());
}

namespace {

// Fills a tree view with rows of {values tags} in one call: a thousand rows one call each
// would hold the window.
constexpr const char* kTreeFillProc = R"tcl(
namespace eval ::quillmere::tree {}
proc ::quillmere::tree::fill {t rows} {
  $t delete [$t children {}]
  set i 0
  foreach row $rows {
    $t insert {} end -id r$i -values [lindex $row 0] -tags [lindex $row 1]
    incr i
  }
}
)tcl";

// "r7" gives 7; "", "r" or an item not starting with 'r' give nullopt; "rx" throws through
// to_index.
std::optional<std::size_t> row_of_item(const std::string& item) {
  if (item.size() < 2 || item[0] != 'r') return std::nullopt;
  return to_index(item.substr(1));
}

}  // namespace

std::size_t TreeView::size() const {
  // Only the root's children count, which are all the rows, since every item is top-level.
  return interp_->list_elements(call("children", "")).size();
}

void TreeView::set_rows(const std::vector<TreeRow>& rows) const {
  // fill deletes every item and inserts r0 to r(n-1), so item names match row indices again; the
  // selection goes with the deleted items.
  if (interp_->eval("info commands ::quillmere::tree::fill").empty()) interp_->eval(kTreeFillProc);
  std::vector<std::string> listed;
  listed.reserve(rows.size());
  for (const TreeRow& row : rows) {
    // Each row becomes a two-element list {values tags}, which fill takes apart with lindex 0 and
    // 1.
    listed.push_back(
        interp_->make_list({interp_->make_list(row.values), interp_->make_list(row.tags)}));
  }
  interp_->call("::quillmere::tree::fill", path_, interp_->make_list(listed));
}

void TreeView::append(const TreeRow& row) const {
  // The new item's name is the current count: with r0 to r2 present it is r3. This keeps names
  // matching indices only while rows are contiguous from r0.
  call("insert", "", "end", "-id", item_of(size()), "-values", interp_->make_list(row.values),
       "-tags", interp_->make_list(row.tags));
}

void TreeView::set_row(std::size_t index, const TreeRow& row) const {
  call("item", item_of(index), "-values", interp_->make_list(row.values), "-tags",
       interp_->make_list(row.tags));
}

std::vector<std::string> TreeView::values(std::size_t index) const {
  return interp_->list_elements(call("item", item_of(index), "-values"));
}

std::vector<std::size_t> TreeView::selected_indices() const {
  std::vector<std::size_t> rows;
  for (const std::string& item : interp_->list_elements(call("selection"))) {
    if (const std::optional<std::size_t> row = row_of_item(item)) rows.push_back(*row);
  }
  // Tk's selection order need not be row order, hence the sort; items not named r plus a number
  // are skipped.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TreeView::select(const std::vector<std::size_t>& indices) const {
  std::vector<std::string> items;
  for (std::size_t index : indices) items.push_back(item_of(index));
  call("selection", "set", interp_->make_list(items));
  // An empty list clears the selection and stops before focus and see, which need an item.
  if (items.empty()) return;
  call("focus", items.front());
  call("see", items.front());
}

std::optional<std::size_t> TreeView::row_at(int y) const {
  // The item is looked up at x 0, so only the vertical position matters; an empty result gives
  // nullopt.
  return row_of_item(call("identify", "item", "0", std::to_string(y)));
}

std::string TextBox::content() const {
  // "end-1c" leaves out the newline Tk always keeps after the last character.
  return call("get", "1.0", "end-1c");
}

void TextBox::set_content(std::string_view text) const {
  // The old content is deleted first, so the new text replaces it instead of being prepended.
  clear();
  call("insert", "1.0", text);
}

void TextBox::clear() const {
  call("delete", "1.0", "end");
}

bool CheckButton::is_on() const {
  return interp_->get_var(variable_) == "1";
}

void CheckButton::set_on(bool on) const { interp_->set_var(variable_, on ? "1" : "0"); }

void Menu::add_command(std::string_view label, const std::string& command) const {
  call("add", "command", "-label", label, "-command", command);
}

void Menu::add_separator() const { call("add", "separator"); }

void Menu::enable_entry(std::size_t index, bool enabled) const {
  // Separators take indices too, so entries must be counted with them.
  call("entryconfigure", std::to_string(index), "-state", enabled ? "normal" : "disabled");
}

void Menu::popup_at(int screen_x, int screen_y) const {
  interp_->call("tk_popup", path_, std::to_string(screen_x), std::to_string(screen_y));
  // Where the pop-up runs modally (Windows) it has closed by now; elsewhere it is still
  // posted and the <Unmap> binding made at creation releases the grab when it closes.
  if (interp_->call("winfo", "ismapped", path_) == "0") interp_->call("grab", "release", path_);
}

Menu create_menu(Interpreter& interp, const std::string& path) {
  // Without -tearoff 0 a tear-off entry would take index 0 and shift every index enable_entry
  // uses.
  Menu menu(create_widget(interp, "menu", path, {"-tearoff", "0"}));
  // The grab is released whenever the menu is unmapped, which covers closing a menu that popup_at
  // left posted.
  menu.bind("<Unmap>", "grab release %W");
  return menu;
}

}  // namespace quillmere::tk
