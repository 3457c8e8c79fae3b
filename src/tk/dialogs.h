// The toolkit's standard dialogs and message boxes, called by their Tcl names so that a
// script may stand in for them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tk/interpreter.h"

namespace quillmere::tk {

// One entry of a file dialog's type menu: a title and patterns separated by spaces.
struct FileType {
  std::string title;
  std::string patterns;
};

// A dialog opens in `initial_folder` when that is not empty, else where the toolkit
// chooses.
// The open dialog for several files; empty when cancelled.
std::vector<std::string> ask_open_files(Interpreter& interp, const std::vector<FileType>& types,
                                        const std::string& initial_folder = {});
// The open dialog for one file; nothing when cancelled.
std::optional<std::string> ask_open_file(Interpreter& interp, const std::vector<FileType>& types,
                                         const std::string& initial_folder = {});
// The save dialog; nothing when cancelled.
std::optional<std::string> ask_save_file(Interpreter& interp, const std::string& default_extension,
                                         const std::vector<FileType>& types,
                                         const std::string& initial_folder = {});
// The folder chooser, with its own title when `title` is not empty; nothing when
// cancelled. With `must_exist` only an existing folder can be chosen.
std::optional<std::string> ask_directory(Interpreter& interp,
                                         const std::string& initial_folder = {},
                                         const std::string& title = {}, bool must_exist = false);

// Modal message boxes with an OK button; they return once closed.
void show_error_box(Interpreter& interp, const std::string& title, const std::string& text);
void show_info_box(Interpreter& interp, const std::string& title, const std::string& text);
// A small modal dialog over the main window: the choices as radio buttons (`initial`
// chosen at first) above an OK and a cancel button. The place of the choice taken; nothing
// when cancelled or closed. It runs the Tcl procedure ::quillmere::choice_dialog (defined
// at the first call unless a script defined it first).
struct ChoiceDialog {
  std::string title;
  std::string ok_text;
  std::string cancel_text;
  std::vector<std::string> choices;
  std::size_t initial = 0;
};
std::optional<std::size_t> ask_choice(Interpreter& interp, const ChoiceDialog& dialog);

// A question with the buttons yes and no; true for yes.
bool ask_yes_no(Interpreter& interp, const std::string& title, const std::string& text);

}  // namespace quillmere::tk
