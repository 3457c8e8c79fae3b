// One Tcl interpreter with Tk loaded: scripts, commands bound to C++ callables, the event loop.
//
// Every text that crosses this interface is plain UTF-8; the conversion to and from Tcl's
// own string form happens inside. Words handed to call() reach the command as they are,
// never re-parsed as script, so user texts need no quoting.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::tk {

// Arguments of a bound command, without the command's own name.
using CommandArgs = std::vector<std::string>;
// A bound command: its return value becomes the Tcl result; anything it throws becomes a
// Tcl error carrying what() (or a fixed text for a non-standard exception).
using CommandFn = std::function<std::string(const CommandArgs& args)>;

class Interpreter {
 public:
  // Creates the interpreter and loads Tcl's and Tk's start-up scripts; the main window "."
  // exists afterwards. Throws TkError (for instance when there is no display).
  // script_library: the folder holding tcl8.6 and tk8.6 (the packaged program's lib), as a
  // path Tcl can open; empty lets Tcl look where it was installed.
  explicit Interpreter(const char* argv0, std::string_view script_library = {});
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Evaluates a script at global level; returns its result. Throws TkError.
  std::string eval(std::string_view script);

  // Calls one command with these words. Throws TkError.
  std::string call_words(const std::vector<std::string>& words);
  template <typename... Words>
  std::string call(const Words&... words) {
    return call_words(std::vector<std::string>{std::string(words)...});
  }

  // Creates (or replaces) a command. The callable lives until the command is deleted.
  void create_command(const std::string& name, CommandFn fn);

  // Global variables (namespace-qualified names allowed).
  void set_var(const std::string& name, std::string_view value);
  std::string get_var(const std::string& name);  // throws TkError when unset

  // Tcl lists: the elements of a list text, and a list text made of elements.
  std::vector<std::string> list_elements(std::string_view list);
  std::string make_list(const std::vector<std::string>& elements);

  // Processes pending idle work (geometry, redisplay), never user input.
  void update_idletasks();
  // Runs the event loop until the main window has been destroyed. Failures inside it go
  // to the background error sink, never out of here.
  void main_loop() noexcept;

  // Hands a failure to the background error sink, as one that reached the event loop.
  void report_background_error(std::string_view message) noexcept;

  // Failures that reach the event loop unhandled go to this sink (message and Tcl stack)
  // instead of Tk's dialog.
  void report_background_errors_to(std::function<void(const std::string& report)> sink);

 private:
  bool main_window_exists() const noexcept;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillmere::tk
