// Dropping files onto a widget, through tkdnd.
#include "tk/file_drop.h"

namespace quillmere::tk {
namespace {

// Replaces tkdnd's X11 decoding of text/uri-list; every other type keeps tkdnd's own.
constexpr const char* kUriListDecoding = R"tcl(
namespace eval ::quillmere::dnd {}

# The dropped data as bytes: Tk hands selections either as text or, for types it does
# not know, as a list of byte values.
proc ::quillmere::dnd::as_bytes {data} {
  if {[string is list $data] && [llength $data] > 0} {
    set all_numbers 1
    foreach value $data {
      if {![string is integer -strict $value]} { set all_numbers 0; break }
    }
    if {$all_numbers} { return [binary format c* $data] }
  }
  if {[regexp {[^\u0000-\u00ff]} $data]} { return [encoding convertto utf-8 $data] }
  return $data
}

proc ::quillmere::dnd::percent_decode {bytes} {
  set decoded ""
  set start 0
  while {[regexp -start $start -indices {%[0-9a-fA-F]{2}} $bytes match]} {
    lassign $match first last
    append decoded [string range $bytes $start [expr {$first - 1}]]
    append decoded [binary format H2 [string range $bytes [expr {$first + 1}] $last]]
    set start [expr {$last + 1}]
  }
  append decoded [string range $bytes $start end]
  return $decoded
}

proc ::quillmere::dnd::decode_uri_list {data} {
  set names {}
  foreach line [split [::quillmere::dnd::as_bytes $data] "\n"] {
    set line [string trimright $line "\r"]
    if {$line eq "" || [string index $line 0] eq "#"} continue
    if {[regexp {^file://[^/]*(/.*)$} $line -> path]} { set line $path }
    lappend names [encoding convertfrom utf-8 [::quillmere::dnd::percent_decode $line]]
  }
  return $names
}

if {[info procs ::quillmere::dnd::tkdnd_normalise_data] eq ""} {
  rename ::tkdnd::xdnd::_normalise_data ::quillmere::dnd::tkdnd_normalise_data
}
proc ::tkdnd::xdnd::_normalise_data {type data} {
  if {[string match text/uri-list* $type]} { return [::quillmere::dnd::decode_uri_list $data] }
  return [::quillmere::dnd::tkdnd_normalise_data $type $data]
}
)tcl";

}  // namespace

#ifndef _WIN32  // on Windows the drop comes from the shell: file_drop_win32.cpp
// Throws TkError through eval when tkdnd cannot be loaded. The URI-list decoding is installed only
// under X11. On a second call, the guard inside the script finds the saved procedure and skips the
// rename. The wrapper is then redefined around tkdnd's own decoder rather than around itself.
void load_drag_and_drop(Interpreter& interp) {
  interp.eval("package require tkdnd");
  if (interp.eval("tk windowingsystem") == "x11") interp.eval(kUriListDecoding);
}

void register_file_drop_target(const Widget& target,
                               std::function<void(const std::vector<std::string>&)> on_drop) {
  Interpreter& interp = target.interp();
  // One command per widget, named after its path; for example ".editor" gives
  // "::quillmere::dnd::drop.editor". Registering the same widget again replaces the earlier
  // callback.
  const std::string command = "::quillmere::dnd::drop" + target.path();
  // Each argument is one %D substitution: a Tcl list of dropped names, split here so on_drop gets
  // one element per file. The interpreter is captured by reference, so it must outlive the
  // command; the command is deleted along with the interpreter.
  interp.create_command(command, [&interp, on_drop = std::move(on_drop)](const CommandArgs& args) {
    for (const std::string& dropped : args) on_drop(interp.list_elements(dropped));
    return std::string("copy");  // the action reported back to the drag source
  });
  // Registers the widget as a drop target for file data only; the binding below receives the
  // drops.
  interp.call("tkdnd::drop_target", "register", target.path(), "DND_Files");
  // %D is replaced by the dropped data as a single word, which the command receives as its only
  // argument.
  target.bind("<<Drop:DND_Files>>", command + " %D");
}
#endif

}  // namespace quillmere::tk
