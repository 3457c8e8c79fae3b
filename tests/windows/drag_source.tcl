# Drag source for the Windows drop test: a label at the screen's top-left corner that
# offers files as a file manager does, as percent-encoded file URIs. The paths come one a
# line (UTF-8) from the file named by the first argument; the file named by the second is
# created once the label is on screen.
package require tkdnd

proc file_uri {path} {
  set uri file://
  foreach byte [split [encoding convertto utf-8 $path] ""] {
    if {[regexp {^[A-Za-z0-9/._~-]$} $byte]} {
      append uri $byte
    } else {
      binary scan $byte cu value
      append uri [format %%%02X $value]
    }
  }
  return $uri
}

lassign $argv names_file ready_file
set in [open $names_file r]
fconfigure $in -encoding utf-8
set ::uris {}
foreach path [split [string trimright [read $in] "\n"] "\n"] { lappend ::uris [file_uri $path] }
close $in

wm geometry . 200x100+0+0
label .source -text DRAG -background yellow
place .source -x 0 -y 0 -width 200 -height 100
tkdnd::drag_source register .source DND_Files
bind .source <<DragInitCmd>> {list copy DND_Files $::uris}
tkwait visibility .source
close [open $ready_file w]
after 60000 exit
