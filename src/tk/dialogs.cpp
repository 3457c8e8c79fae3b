// The toolkit's standard dialogs and message boxes.
#include "tk/dialogs.h"

#include <utility>

namespace quillmere::tk {
namespace {

// Builds the value that -filetypes takes: a Tcl list with one two-element list {title patterns}
// per FileType. The patterns text goes in as one word, so Tk reads its space-separated parts as a
// list of patterns; for example {"Text", "*.txt *.md"} becomes one entry offering both patterns
// under the title Text.
std::string file_types_list(Interpreter& interp, const std::vector<FileType>& types) {
  std::vector<std::string> entries;
  for (const FileType& type : types) {
    entries.push_back(interp.make_list({type.title, type.patterns}));
  }
  return interp.make_list(entries);
}

// The dialog's parent, and the folder it opens in when there is one.
std::vector<std::string> with_common_options(std::vector<std::string> words,
                                             const std::string& initial_folder) {
  // -initialdir is left out entirely for an empty folder, so Tk picks the start folder itself
  // instead of being handed an empty path.
  if (!initial_folder.empty()) words.insert(words.end(), {"-initialdir", initial_folder});
  // "-parent ." places every file and folder dialog over the main window.
  words.insert(words.end(), {"-parent", "."});
  return words;
}

// Tk's file and folder dialogs return an empty string when cancelled; that case maps to
// std::nullopt and any other text is taken as the chosen path.
std::optional<std::string> chosen(std::string path) {
  if (path.empty()) return std::nullopt;
  return path;
}

void show_message_box(Interpreter& interp, const char* icon, const std::string& title,
                      const std::string& text) {
  // Only one button is offered, so the returned button name carries no information and is dropped.
  interp.call("tk_messageBox", "-icon", icon, "-type", "ok", "-title", title, "-message", text,
              "-parent", ".");
}

// The choice dialog's window .choice_dialog: returns the place of the choice taken, or ""
// when it is cancelled, closed by the window manager or destroyed otherwise.
constexpr const char* kChoiceDialogScript = R"tcl(
namespace eval ::quillmere {}
proc ::quillmere::choice_dialog {title ok cancel choices initial} {
    set w .choice_dialog
    catch {destroy $w}
    toplevel $w
    wm withdraw $w
    wm title $w $title
    wm transient $w .
    wm resizable $w 0 0
    set ::quillmere::choice $initial
    set ::quillmere::answer ""
    set f [ttk::frame $w.f -padding 12]
    pack $f -fill both -expand 1
    set i 0
    foreach text $choices {
        ttk::radiobutton $f.c$i -text $text -variable ::quillmere::choice -value $i
        grid $f.c$i -row $i -column 0 -columnspan 2 -sticky w -pady 1
        incr i
    }
    ttk::button $f.ok -text $ok -default active -command {
        set ::quillmere::answer $::quillmere::choice
        destroy .choice_dialog
    }
    ttk::button $f.cancel -text $cancel -command {destroy .choice_dialog}
    grid $f.ok -row $i -column 0 -sticky e -padx 4 -pady {10 0}
    grid $f.cancel -row $i -column 1 -sticky w -padx 4 -pady {10 0}
    bind $w <Return> [list $f.ok invoke]
    bind $w <Escape> [list $f.cancel invoke]
    wm protocol $w WM_DELETE_WINDOW [list $f.cancel invoke]
    ::tk::PlaceWindow $w widget .
    catch {grab set $w}
    focus $f.c$initial
    tkwait window $w
    return $::quillmere::answer
}
)tcl";

}  // namespace

// The choice dialog is looked up by its Tcl name on every call. A procedure a script has defined
// under that name is therefore used instead of kChoiceDialogScript.
std::optional<std::size_t> ask_choice(Interpreter& interp, const ChoiceDialog& dialog) {
  // "info commands" with an exact name returns an empty result only when no such command exists.
  if (interp.eval("info commands ::quillmere::choice_dialog").empty()) {
    interp.eval(kChoiceDialogScript);
  }
  // The choices go over as one Tcl list, so a choice text containing spaces or braces stays a
  // single radio button. initial is passed as its decimal text.
  const std::string answer =
      interp.call("::quillmere::choice_dialog", dialog.title, dialog.ok_text, dialog.cancel_text,
                  interp.make_list(dialog.choices), std::to_string(dialog.initial));
  // The procedure returns "" when cancelled, closed or destroyed.
  if (answer.empty()) return std::nullopt;
  // std::stoul throws std::invalid_argument if a replacement procedure returns text that does not
  // start with a number.
  const std::size_t index = std::stoul(answer);
  // An index from a replacement procedure outside the choices counts as no choice. For example,
  // with 3 choices an answer of "3" gives std::nullopt.
  if (index >= dialog.choices.size()) return std::nullopt;
  return index;
}

// With -multiple the dialog returns a Tcl list of paths, so list_elements keeps paths with spaces
// whole. A cancel returns "", which parses to an empty vector.
std::vector<std::string> ask_open_files(Interpreter& interp, const std::vector<FileType>& types,
                                        const std::string& initial_folder) {
  return interp.list_elements(interp.call_words(with_common_options(
      {"tk_getOpenFile", "-multiple", "1", "-filetypes", file_types_list(interp, types)},
      initial_folder)));
}

std::optional<std::string> ask_open_file(Interpreter& interp, const std::vector<FileType>& types,
                                         const std::string& initial_folder) {
  return chosen(interp.call_words(with_common_options(
      {"tk_getOpenFile", "-filetypes", file_types_list(interp, types)}, initial_folder)));
}

std::optional<std::string> ask_save_file(Interpreter& interp, const std::string& default_extension,
                                         const std::vector<FileType>& types,
                                         const std::string& initial_folder) {
  return chosen(interp.call_words(
      with_common_options({"tk_getSaveFile", "-defaultextension", default_extension, "-filetypes",
                           file_types_list(interp, types)},
                          initial_folder)));
}

std::optional<std::string> ask_directory(Interpreter& interp, const std::string& initial_folder,
                                         const std::string& title, bool must_exist) {
  std::vector<std::string> words = {"tk_chooseDirectory"};
  // Each option is added only when asked for, so Tk's own title and its default for -mustexist
  // apply otherwise.
  if (!title.empty()) words.insert(words.end(), {"-title", title});
  if (must_exist) words.insert(words.end(), {"-mustexist", "1"});
  return chosen(interp.call_words(with_common_options(std::move(words), initial_folder)));
}

void show_error_box(Interpreter& interp, const std::string& title, const std::string& text) {
  show_message_box(interp, "error", title, text);
}

void show_info_box(Interpreter& interp, const std::string& title, const std::string& text) {
  show_message_box(interp, "info", title, text);
}

bool ask_yes_no(Interpreter& interp, const std::string& title, const std::string& text) {
  // Any result other than "yes" gives false.
  return interp.call("tk_messageBox", "-icon", "question", "-type", "yesno", "-title", title,
                     "-message", text, "-parent", ".") == "yes";
}

}  // namespace quillmere::tk
