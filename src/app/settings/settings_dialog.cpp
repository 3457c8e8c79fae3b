// The settings dialog: its rows made from the table, its values read back on 确定.
#include "app/settings/settings_dialog.h"

#include <exception>
#include <vector>

#include "app/window/widget_kinds.h"

namespace quillmere {
namespace {

// The same path is also written into kLayoutScript and the centring script in the constructor.
constexpr const char* kPath = ".settings";
constexpr const char* kTitle = "设置";

// The <Destroy> binding checks %W because a binding on a toplevel also fires for each of its child
// widgets. Column 1 of the rows grid, which holds the controls, takes any extra width.
constexpr const char* kLayoutScript = R"tcl(
toplevel .settings
wm withdraw .settings
wm transient .settings .
wm resizable .settings 0 0
ttk::frame .settings.rows -padding {12 12 12 4}
ttk::frame .settings.buttons -padding {12 8 12 12}
ttk::button .settings.buttons.ok -text 确定 -command ::quillmere::command::settings_ok
ttk::button .settings.buttons.cancel -text 取消 -command ::quillmere::command::settings_cancel
pack .settings.buttons.cancel -side right
pack .settings.buttons.ok -side right -padx {0 8}
pack .settings.rows -side top -fill both -expand 1
pack .settings.buttons -side top -fill x
grid columnconfigure .settings.rows 1 -weight 1
wm protocol .settings WM_DELETE_WINDOW ::quillmere::command::settings_cancel
bind .settings <Return> ::quillmere::command::settings_ok
bind .settings <Escape> ::quillmere::command::settings_cancel
bind .settings <Destroy> {if {"%W" eq ".settings"} ::quillmere::command::settings_gone}
)tcl";

// Controls are named by row index, which is how control() and shown_value() find them again.
std::string row_path(std::size_t index) {
  return std::string(kPath) + ".rows.value" + std::to_string(index);
}
// A global Tcl variable per row index holds a check's or a text's value. Each construction sets it
// anew, so a value left by an earlier dialog is overwritten.
std::string variable(std::size_t index) {
  return "::quillmere::settings_value" + std::to_string(index);
}

}  // namespace

// rows_ is only a span, so the rows it views must outlive the dialog; settings_rows() gives a
// static table.
SettingsDialog::SettingsDialog(tk::Interpreter& interp, std::span<const SettingRow> rows,
                               const SettingValues& values,
                               std::function<void(SettingValues)> accepted)
    : interp_(interp), rows_(rows), accepted_(std::move(accepted)) {
  tk::bind_action(interp_, command_name("settings_ok"), [this] { accept(); });
  tk::bind_action(interp_, command_name("settings_cancel"), [this] { close(); });
  // Called when Tk destroys the toplevel, so close and the destructor do not destroy it again.
  tk::bind_action(interp_, command_name("settings_gone"), [this] { open_ = false; });
  interp_.eval(kLayoutScript);
  window_ = tk::Widget(interp_, kPath);
  interp_.call("wm", "title", kPath, kTitle);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const SettingRow& row = rows_[i];
    // Either the kept value, if the row takes it, or the row's default.
    const std::string value(setting_value(values, row.key, rows_));
    const std::string label = std::string(kPath) + ".rows.label" + std::to_string(i);
    interp_.call("ttk::label", label, "-text", std::string(row.label));
    const std::string control = row_path(i);
    switch (row.kind) {
      case SettingKind::choice: {
        std::vector<std::string> labels;
        std::string shown;
        // The option whose value matches supplies the label shown. If two options share a value,
        // the last one's label wins, and with no match the combobox starts empty.
        for (const SettingOption& option : row.options) {
          labels.emplace_back(option.label);
          if (option.value == value) shown = option.label;
        }
        // With readonly the user can only pick a listed label, and make_list keeps labels with
        // spaces, such as "UTF-8 带 BOM", as single items.
        interp_.call("ttk::combobox", control, "-state", "readonly", "-values",
                     interp_.make_list(labels), "-width", "16");
        interp_.call(control, "set", shown);
        break;
      }
      case SettingKind::check:
        // The variable is set before the checkbutton is created, so it opens checked for "1" and
        // unchecked for "0".
        interp_.set_var(variable(i), value);
        interp_.call("ttk::checkbutton", control, "-variable", variable(i), "-onvalue", "1",
                     "-offvalue", "0");
        break;
      case SettingKind::text:
        interp_.set_var(variable(i), value);
        interp_.call("ttk::entry", control, "-textvariable", variable(i), "-width", "24");
        break;
    }
    // Label in column 0, control in column 1, one grid row per setting.
    interp_.call("grid", label, control, "-sticky", "w", "-padx", "4", "-pady", "4");
  }
  // Over the middle of the main window.
  interp_.eval(
      "update idletasks\n"
      "wm geometry .settings +[expr {max(0, [winfo rootx .] + ([winfo width .] - "
      "[winfo reqwidth .settings]) / 2)}]+[expr {max(0, [winfo rooty .] + ([winfo height .] - "
      "[winfo reqheight .settings]) / 2)}]");
  // The layout script withdrew the dialog, so it appears only once it has been placed.
  interp_.call("wm", "deiconify", kPath);
}

// Errors are swallowed because a destructor must not throw.
SettingsDialog::~SettingsDialog() {
  if (!open_) return;
  open_ = false;
  try {
    interp_.call("destroy", kPath);
  } catch (const std::exception&) {
    // The toolkit is going away with the dialog in it.
  }
}

// deiconify brings it back if it was minimised, and raise puts it above other windows.
void SettingsDialog::raise() const {
  if (!open_) return;
  interp_.call("wm", "deiconify", kPath);
  interp_.call("raise", kPath);
}

// Builds a new handle for the path each call and does not check that row index exists.
tk::Widget SettingsDialog::control(std::size_t index) const {
  return tk::Widget(interp_, row_path(index));
}

tk::Widget SettingsDialog::ok_button() const {
  return tk::Widget(interp_, std::string(kPath) + ".buttons.ok");
}

tk::Widget SettingsDialog::cancel_button() const {
  return tk::Widget(interp_, std::string(kPath) + ".buttons.cancel");
}

// A check or text row reads its Tcl variable directly. A choice maps the shown label back to its
// value, for example "UTF-8 带 BOM" to "utf-8-bom". An unmatched label, such as an empty one, gives
// the row's default.
std::string SettingsDialog::shown_value(std::size_t index) const {
  const SettingRow& row = rows_[index];
  if (row.kind != SettingKind::choice) return interp_.get_var(variable(index));
  const std::string shown = interp_.call(row_path(index), "get");
  for (const SettingOption& option : row.options)
    if (option.label == shown) return std::string(option.value);
  return std::string(default_value(row));
}

// Values are read before close() because shown_value queries widgets that destroy removes.
// accepted_ runs only after the dialog is gone.
void SettingsDialog::accept() {
  if (!open_) return;
  SettingValues values;
  for (std::size_t i = 0; i < rows_.size(); ++i) values[std::string(rows_[i].key)] = shown_value(i);
  close();
  accepted_(std::move(values));
}

void SettingsDialog::close() {
  if (!open_) return;
  open_ = false;
  interp_.call("destroy", kPath);
}

}  // namespace quillmere
