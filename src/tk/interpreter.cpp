// One Tcl interpreter with Tk: lifetime, scripts, bound commands, the event loop.
#include "tk/interpreter.h"

#include <tcl.h>
#include <tk.h>

#include <mutex>
#include <optional>

#include "tk/tcl_text.h"
#include "tk/tk_error.h"

namespace quillmere::tk {

using detail::ObjRef;
using detail::TclText;

// Owns the raw interpreter and the UTF-8 converter. text is emplaced in the constructor only after
// Tcl_FindExecutable has set up Tcl's encodings. The converter is needed before Tcl_Init, because
// set_var uses it.
struct Interpreter::Impl {
  Tcl_Interp* interp = nullptr;
  std::optional<TclText> text;

  // Reads the interpreter's current result and converts it from Tcl's internal form to plain
  // UTF-8.
  std::string result() const { return text->text_of(Tcl_GetObjResult(interp)); }

  // The result of a Tcl call: the text on success, else a TkError with the message.
  std::string finish(int code) const {
    // Any code other than TCL_OK, including break and continue, throws, with the interpreter's
    // result as the message.
    if (code == TCL_OK) return result();
    throw TkError(result());
  }
};

namespace {

// One registered command: the callable and the converter it needs.
struct BoundCommand {
  CommandFn fn;
  // Points into Impl::text, which every bound command shares; it is used on each call to convert
  // the arguments and the result.
  const TclText* text;
};

// Called by Tcl for each run of a command made by create_command. objv[0] is the command's own
// name and is skipped. No exception may leave this function: each exception becomes TCL_ERROR with
// a message in the result.
int run_bound_command(ClientData data, Tcl_Interp* interp, int objc,
                      Tcl_Obj* const objv[]) noexcept {
  auto* command = static_cast<BoundCommand*>(data);
  try {
    CommandArgs args;
    // Guards against objc being 0, which would otherwise give a negative size.
    args.reserve(objc > 0 ? static_cast<std::size_t>(objc - 1) : 0);
    for (int i = 1; i < objc; ++i) args.push_back(command->text->text_of(objv[i]));
    std::string result = command->fn(args);
    Tcl_SetObjResult(interp, command->text->new_obj(result));
    return TCL_OK;
  } catch (const std::exception& failure) {
    // Converting what() can itself throw, for example on an over-long text, so a fixed text stands
    // in.
    try {
      Tcl_SetObjResult(interp, command->text->new_obj(failure.what()));
    } catch (...) {
      Tcl_SetObjResult(interp, Tcl_NewStringObj("command failed", -1));
    }
  } catch (...) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("command failed with an unknown failure", -1));
  }
  return TCL_ERROR;
}

// Tcl calls this when the command is deleted or replaced by a command of the same name, or when
// the interpreter is deleted. It frees the BoundCommand that create_command allocated.
void delete_bound_command(ClientData data) noexcept {
  delete static_cast<BoundCommand*>(data);
}

// Tcl_FindExecutable runs once per process however many Interpreters are made. argv0 is used only
// on that first call.
void find_executable_once(const char* argv0) {
  static std::once_flag once;
  std::call_once(once, [argv0] { Tcl_FindExecutable(argv0); });
}

}  // namespace

Interpreter::Interpreter(const char* argv0, std::string_view script_library)
    : impl_(std::make_unique<Impl>()) {
  find_executable_once(argv0);
  impl_->text.emplace();
  impl_->interp = Tcl_CreateInterp();
  if (impl_->interp == nullptr) throw TkError("cannot create a Tcl interpreter");
  Tcl_Interp* interp = impl_->interp;
  // Tk names the application and its class after argv0; argv must hold no options for it.
  Tcl_SetVar(interp, "argv0", "quillmere", TCL_GLOBAL_ONLY);
  Tcl_SetVar(interp, "argv", "", TCL_GLOBAL_ONLY);
  Tcl_SetVar(interp, "argc", "0", TCL_GLOBAL_ONLY);
  Tcl_SetVar(interp, "tcl_interactive", "0", TCL_GLOBAL_ONLY);
  // Set before Tcl_Init, these are where Tcl and Tk read their start-up scripts; packages
  // beside them (such as tkdnd) are found from there too.
  if (!script_library.empty()) {
    const std::string folder(script_library);
    // set_var works here because text was emplaced above. These variables must be set before
    // Tcl_Init reads them.
    set_var("tcl_library", folder + "/tcl8.6");
    set_var("tk_library", folder + "/tk8.6");
  }
  // Tk_Init runs only if Tcl_Init succeeded. The message is read before Tcl_DeleteInterp, because
  // it lives in the interpreter's result.
  if (Tcl_Init(interp) != TCL_OK || Tk_Init(interp) != TCL_OK) {
    std::string message = impl_->result();
    Tcl_DeleteInterp(interp);
    impl_->interp = nullptr;
    throw TkError(message);
  }
  // Tk's "send" lets any other client of the same X display run scripts in this
  // program; nothing here needs it.
  Tcl_Eval(interp, "catch {rename send {}}");
}

Interpreter::~Interpreter() {
  if (impl_->interp == nullptr) return;
  // The main window is destroyed first, inside catch, and only if it still exists. For example,
  // after main_loop has ended there is nothing left to destroy.
  if (main_window_exists()) Tcl_Eval(impl_->interp, "catch {destroy .}");
  Tcl_DeleteInterp(impl_->interp);
}

std::string Interpreter::eval(std::string_view script) {
  ObjRef obj(impl_->text->new_obj(script));
  return impl_->finish(Tcl_EvalObjEx(impl_->interp, obj.get(), TCL_EVAL_GLOBAL));
}

// Each word becomes its own Tcl object in objv. Tcl runs the command with these words as they are,
// without substitution or parsing. held keeps the objects until the evaluation is over.
std::string Interpreter::call_words(const std::vector<std::string>& words) {
  std::vector<ObjRef> held;
  std::vector<Tcl_Obj*> objv;
  held.reserve(words.size());
  objv.reserve(words.size());
  for (const std::string& word : words) {
    held.emplace_back(impl_->text->new_obj(word));
    objv.push_back(held.back().get());
  }
  const int code =
      Tcl_EvalObjv(impl_->interp, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  return impl_->finish(code);
}

void Interpreter::create_command(const std::string& name, CommandFn fn) {
  // The BoundCommand is allocated here and freed only by delete_bound_command. Tcl takes ownership
  // through the delete procedure passed below.
  auto* command = new BoundCommand{std::move(fn), &*impl_->text};
  Tcl_CreateObjCommand(impl_->interp, name.c_str(), run_bound_command, command,
                       delete_bound_command);
}

void Interpreter::set_var(const std::string& name, std::string_view value) {
  ObjRef value_obj(impl_->text->new_obj(value));
  // TCL_LEAVE_ERR_MSG makes Tcl put the failure message, such as for a read-only or array
  // variable, in the result that the TkError carries.
  if (Tcl_SetVar2Ex(impl_->interp, name.c_str(), nullptr, value_obj.get(),
                    TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) == nullptr) {
    throw TkError(impl_->result());
  }
}

std::string Interpreter::get_var(const std::string& name) {
  Tcl_Obj* value =
      Tcl_GetVar2Ex(impl_->interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
  // An unset variable returns nullptr, and the message left in the result becomes the TkError.
  if (value == nullptr) throw TkError(impl_->result());
  return impl_->text->text_of(value);
}

std::vector<std::string> Interpreter::list_elements(std::string_view list) {
  ObjRef list_obj(impl_->text->new_obj(list));
  int count = 0;
  Tcl_Obj** elements = nullptr;
  // Malformed list text, such as "{a b" with no closing brace, fails to parse and throws TkError
  // with Tcl's message.
  if (Tcl_ListObjGetElements(impl_->interp, list_obj.get(), &count, &elements) != TCL_OK) {
    throw TkError(impl_->result());
  }
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  // The element pointers belong to list_obj, so each is converted to UTF-8 while list_obj is still
  // held.
  for (int i = 0; i < count; ++i) texts.push_back(impl_->text->text_of(elements[i]));
  return texts;
}

std::string Interpreter::make_list(const std::vector<std::string>& elements) {
  ObjRef list_obj(Tcl_NewListObj(0, nullptr));
  for (const std::string& element : elements) {
    // Tcl adds braces or backslashes as needed when building the list's text. For example, {"a b",
    // "c"} becomes "{a b} c", which list_elements splits back into the same two elements.
    Tcl_ListObjAppendElement(nullptr, list_obj.get(), impl_->text->new_obj(element));
  }
  return impl_->text->text_of(list_obj.get());
}

void Interpreter::update_idletasks() {
  eval("update idletasks");
}

void Interpreter::main_loop() noexcept {
  // Tk_MainLoop returns once no main window remains.
  Tk_MainLoop();
}

bool Interpreter::main_window_exists() const noexcept {
  return impl_->interp != nullptr && Tk_MainWindow(impl_->interp) != nullptr;
}

// The message becomes the interpreter's result, and Tcl_BackgroundException then hands it to the
// background error handler the way an event's failure would be. If converting the message throws,
// a fixed text stands in.
void Interpreter::report_background_error(std::string_view message) noexcept {
  try {
    Tcl_SetObjResult(impl_->interp, impl_->text->new_obj(message));
  } catch (...) {
    Tcl_SetObjResult(impl_->interp, Tcl_NewStringObj("background failure", -1));
  }
  Tcl_BackgroundException(impl_->interp, TCL_ERROR);
}

void Interpreter::report_background_errors_to(std::function<void(const std::string&)> sink) {
  // Tcl calls a background error handler with the message and an options dictionary. When the
  // options carry -errorinfo, that message-plus-stack text is the report. If dict get fails, the
  // plain message is kept. If no arguments arrive at all, the report is empty.
  create_command("::quillmere::tk::report_background_error",
                 [this, sink = std::move(sink)](const CommandArgs& args) {
                   std::string report = args.empty() ? std::string() : args[0];
                   if (args.size() >= 2) {
                     try {
                       report = call("dict", "get", args[1], "-errorinfo");
                     } catch (const TkError&) {
                       // No stack in the options: the message alone is the report.
                     }
                   }
                   sink(report);
                   return std::string();
                 });
  // The empty path names this interpreter itself, so its unhandled event failures go to the
  // command above instead of Tk's dialog.
  eval("interp bgerror {} ::quillmere::tk::report_background_error");
}

}  // namespace quillmere::tk
