// The edit dialog of one rule.
#include "app/rule_list/rule_edit_dialog.h"

#include <array>
#include <string>

#include "app/window/widget_kinds.h"
#include "messages/rule_table_texts.h"
#include "text/unicode_white_space.h"

namespace quillmere {

namespace {

// The one path of the dialog's window; the constructor removes whatever window still holds it
// before making its own, so only one edit dialog shows at a time.
constexpr const char* kPath = ".rule_edit";
// The Tcl namespace that holds the variables the combobox, the check buttons and the comment entry
// are tied to. The constructor creates it before any of them is set.
constexpr const char* kVariables = "::quillmere::rule_edit";

// The combobox's values, in order: the window's mode first, then the three modes.
const std::array<std::string, 4> kModeNames = {std::string(kFollowWindowMode), "普通式", "扩展式",
                                               "正达式"};

// Gives the combobox text for a rule's mode. No mode (the rule follows the window) gives
// kModeNames[0]. The last return covers a value outside the three cases of the switch.
std::string mode_name(const std::optional<SearchMode>& mode) {
  if (!mode) return kModeNames[0];
  switch (*mode) {
    case SearchMode::plain:
      return kModeNames[1];
    case SearchMode::extended:
      return kModeNames[2];
    case SearchMode::pattern:
      return kModeNames[3];
  }
  return kModeNames[0];
}

// Reverses mode_name. Any other text, kModeNames[0] among them, gives no mode, so
// mode_name(nullopt) → kModeNames[0] → mode_of goes back to nullopt.
std::optional<SearchMode> mode_of(const std::string& name) {
  if (name == kModeNames[1]) return SearchMode::plain;
  if (name == kModeNames[2]) return SearchMode::extended;
  if (name == kModeNames[3]) return SearchMode::pattern;
  return std::nullopt;
}

// Creates a widget directly under the dialog's window: the name "find" gives ".rule_edit.find".
tk::Widget child(tk::Interpreter& interp, const std::string& kind, const std::string& name,
                 const std::vector<std::string>& options) {
  return tk::create_widget(interp, kind, std::string(kPath) + "." + name, options);
}

// The variable is set before the button is made, so the button shows `on` from the start. The
// returned CheckButton reads its state through that same variable.
tk::CheckButton check(tk::Interpreter& interp, const std::string& name, const std::string& text,
                      bool on) {
  const std::string variable = std::string(kVariables) + "::" + name;
  interp.set_var(variable, on ? "1" : "0");
  return tk::CheckButton(
      child(interp, "ttk::checkbutton", name,
            {"-text", text, "-variable", variable, "-onvalue", "1", "-offvalue", "0"}),
      variable);
}

// Every cell gets 6 of horizontal and 3 of vertical padding. The caller's options are appended
// after these, so they add to the padding and do not replace it.
void grid(tk::Interpreter& interp, const tk::Widget& widget, int row, int column,
          const std::vector<std::string>& options = {}) {
  std::vector<std::string> words = {"grid",    widget.path(),
                                    "-row",    std::to_string(row),
                                    "-column", std::to_string(column),
                                    "-padx",   "6",
                                    "-pady",   "3"};
  words.insert(words.end(), options.begin(), options.end());
  interp.call_words(words);
}

}  // namespace

RuleEditDialog::RuleEditDialog(tk::Interpreter& interp, const Rule& rule,
                               std::function<bool(Rule)> accept)
    : interp_(interp), rule_(rule), accept_(std::move(accept)) {
  // Clears away an earlier dialog's window so the new toplevel can take its name. The namespace
  // must exist before set_var stores the tied variables in it.
  interp_.eval(std::string("destroy ") + kPath + "\nnamespace eval " + kVariables + " {}");
  window_ = tk::create_widget(interp_, "toplevel", kPath, {});
  interp_.call("wm", "title", kPath, kEditDialogTitle);
  interp_.call("wm", "transient", kPath, ".");
  interp_.call("wm", "resizable", kPath, "0", "0");
  const tk::Widget frame = child(interp_, "ttk::frame", "f", {"-padding", "6"});
  // The frame fills the window behind the gridded widgets. Those are its siblings, not its
  // children, so it is lowered beneath them in the stacking order to keep them visible.
  interp_.call("place", frame.path(), "-x", "0", "-y", "0", "-relwidth", "1", "-relheight", "1");
  interp_.call("lower", frame.path());

  grid(interp_, child(interp_, "ttk::label", "find_caption", {"-text", "查找"}), 0, 0,
       {"-sticky", "nw"});
  find_ = tk::TextBox(child(interp_, "text", "find", {"-width", "40", "-height", "4"}));
  grid(interp_, find_, 0, 1, {"-columnspan", "2", "-sticky", "we"});
  find_.set_content(rule.find);
  grid(interp_, child(interp_, "ttk::label", "replace_caption", {"-text", "替换"}), 1, 0,
       {"-sticky", "nw"});
  replace_ = tk::TextBox(child(interp_, "text", "replace", {"-width", "40", "-height", "4"}));
  grid(interp_, replace_, 1, 1, {"-columnspan", "2", "-sticky", "we"});
  replace_.set_content(rule.replace);

  grid(interp_, child(interp_, "ttk::label", "mode_caption", {"-text", "方式"}), 2, 0,
       {"-sticky", "w"});
  const std::string mode_variable = std::string(kVariables) + "::mode";
  // Set before the combobox is made, so the combobox opens showing the rule's mode.
  interp_.set_var(mode_variable, mode_name(rule.mode));
  mode_ = child(interp_, "ttk::combobox", "mode",
                {"-state", "readonly", "-width", "10", "-textvariable", mode_variable, "-values",
                 interp_.make_list({kModeNames.begin(), kModeNames.end()})});
  grid(interp_, mode_, 2, 1, {"-sticky", "w"});

  match_case_ = check(interp_, "match_case", "区分大小写", rule.match_case);
  grid(interp_, match_case_, 3, 1, {"-sticky", "w"});
  whole_word_ = check(interp_, "whole_word", "全词匹配", rule.whole_word);
  grid(interp_, whole_word_, 3, 2, {"-sticky", "w"});
  deletes_ = check(interp_, "deletes", "删除匹配的文字", rule.deletes);
  grid(interp_, deletes_, 4, 1, {"-sticky", "w"});
  enabled_ = check(interp_, "enabled", "启用", rule.enabled);
  grid(interp_, enabled_, 4, 2, {"-sticky", "w"});

  grid(interp_, child(interp_, "ttk::label", "comment_caption", {"-text", "备注"}), 5, 0,
       {"-sticky", "w"});
  const std::string comment_variable = std::string(kVariables) + "::comment";
  interp_.set_var(comment_variable, rule.comment);
  comment_ = child(interp_, "ttk::entry", "comment", {"-textvariable", comment_variable});
  grid(interp_, comment_, 5, 1, {"-columnspan", "2", "-sticky", "we"});

  ok_button_ = child(interp_, "ttk::button", "ok",
                     {"-text", "确定", "-command",
                      tk::bind_action(interp_, command_name("rule_edit_ok"), [this] { ok(); })});
  cancel_button_ =
      child(interp_, "ttk::button", "cancel",
            {"-text", "取消", "-command",
             tk::bind_action(interp_, command_name("rule_edit_cancel"), [this] { cancel(); })});
  grid(interp_, ok_button_, 6, 1, {"-sticky", "e"});
  grid(interp_, cancel_button_, 6, 2, {"-sticky", "w"});
  // The close box and Escape run the same command as 取消, so every way out goes through cancel().
  interp_.call("wm", "protocol", kPath, "WM_DELETE_WINDOW", command_name("rule_edit_cancel"));
  interp_.call("bind", kPath, "<Escape>", command_name("rule_edit_cancel"));
  // Return is a line break in the text boxes; Ctrl+Return is 确定.
  interp_.call("bind", kPath, "<Control-Return>", command_name("rule_edit_ok"));

  // Over the main window's top left, which waits while the dialog is open.
  interp_.eval(std::string("update idletasks\nwm geometry ") + kPath +
               " +[expr {[winfo rootx .] + 40}]+[expr {[winfo rooty .] + 40}]\ncatch {grab set " +
               kPath + "}\nfocus " + find_.path());
}

// Destroys the window only if it is still there. Any error is swallowed, so that tearing the
// dialog down never throws.
RuleEditDialog::~RuleEditDialog() {
  try {
    if (is_open()) interp_.call("destroy", kPath);
  } catch (...) {  // the interpreter is going too
  }
}

// Tk is asked each time rather than a flag being kept, because the window can go through cancel(),
// the close box or Escape.
bool RuleEditDialog::is_open() const {
  return interp_.call("winfo", "exists", kPath) == "1";
}

void RuleEditDialog::set_comment(const std::string& text) const {
  interp_.set_var(std::string(kVariables) + "::comment", text);
}

// Starts from the rule the dialog opened with, so members the dialog has no field for keep their
// values. `deletes` is read first because the replace text depends on it: with `deletes` on,
// replace is empty whatever the box holds.
Rule RuleEditDialog::fields() const {
  Rule rule = rule_;
  rule.find = trim_unicode_white_space(find_.content());
  rule.deletes = deletes_.is_on();
  rule.replace = rule.deletes ? std::string() : trim_unicode_white_space(replace_.content());
  rule.mode = mode_of(interp_.get_var(std::string(kVariables) + "::mode"));
  rule.match_case = match_case_.is_on();
  rule.whole_word = whole_word_.is_on();
  rule.enabled = enabled_.is_on();
  rule.comment = trim_unicode_white_space(interp_.get_var(std::string(kVariables) + "::comment"));
  return rule;
}

// The dialog closes only when accept_ agrees. A refusal leaves the fields as typed, so they can be
// corrected.
void RuleEditDialog::ok() {
  if (!is_open()) return;
  if (accept_(fields())) cancel();
}

// Does nothing when the window has already gone, so a second press or a close after ok() is
// harmless.
void RuleEditDialog::cancel() {
  if (is_open()) interp_.call("destroy", kPath);
}

}  // namespace quillmere
