# Where the window program can start from, and what a start that fails shows. Sourced by
# `scripts/windows.sh test` (after tests/windows/wine_session.sh): uses its $work,
# start_and_close_window, pass and fail.
#
# Tcl 8.6 cannot open a path with a character beyond the basic plane: unpacked into
# C:\工具\表情😀\ the program must still find its script library (a copy in the temporary
# folder) and start. A runnable folder without lib\ cannot start: it must say so in a message box,
# since a program without a console shows nothing else.

# The runnable folder unpacked from the zip, copied to $1 (a Linux path).
copy_runnable_folder() {
  local entry
  mkdir -p "$1"
  for entry in "$work/d/Quillmere/"*; do
    [ "$(basename "$entry")" = tests ] || cp -r "$entry" "$1/"
  done
}

run_window_beyond_basic_plane() {
  [ -f "$work/d/Quillmere/Quillmere.exe" ] || return 0
  copy_runnable_folder "$WINEPREFIX/drive_c/工具/表情😀/Quillmere"
  dir=$work/d/emoji-run
  mkdir -p "$dir"
  start_and_close_window emoji-folder 'C:\工具\表情😀\Quillmere\Quillmere.exe'
  if [ -f "$dir/txtmd.json" ]; then
    pass "emoji folder: started from C:\\工具\\表情😀\\Quillmere, the program made txtmd.json"
  else
    fail "emoji folder: no txtmd.json in the working folder after a start from C:\\工具\\表情😀\\Quillmere"
  fi
  # The script library came from its copy in the temporary folder, which a second start uses
  # as it is.
  local stamp before
  stamp=$(find "$WINEPREFIX/drive_c/users" -path '*/Quillmere-lib/*/quillmere-copy-of.txt' | head -n 1)
  if [ -n "$stamp" ] && [ -f "$(dirname "$stamp")/tcl8.6/init.tcl" ]; then
    pass "emoji folder: the script library was copied to $(winepath -w "$(dirname "$stamp")" 2>/dev/null | tr -d '\r')"
  else
    fail "emoji folder: no copy of the script library in the temporary folder"
    return
  fi
  before=$(stat -c %Y "$stamp")
  sleep 1
  start_and_close_window emoji-folder-again 'C:\工具\表情😀\Quillmere\Quillmere.exe'
  if [ "$(stat -c %Y "$stamp")" = "$before" ]; then
    pass "emoji folder: a second start uses the copy as it is"
  else
    fail "emoji folder: the second start copied the script library again"
  fi
}

run_window_start_failure() {
  [ -f "$work/d/Quillmere/Quillmere.exe" ] || return 0
  copy_runnable_folder "$work/d/no-lib"
  rm -rf "$work/d/no-lib/lib"
  dir=$work/d/no-lib-run
  mkdir -p "$dir"
  local pid rc=0 box
  (cd "$dir" && exec timeout 180 wine 'D:\no-lib\Quillmere.exe' >"$work/no-lib.out" \
    2>"$work/no-lib.err") &
  pid=$!
  if (cd "$dir" && timeout 150 wine 'D:\tools\close_window.exe' 'Quillmere 无法启动' 120 \
    message-box >"$work/no-lib.box" 2>&1); then
    box=$(tr -d '\r' <"$work/no-lib.box")
    if [[ "$box" == 'Quillmere 无法启动：找不到 Tcl/Tk 的脚本库 D:\no-lib\lib'* ]]; then
      pass "start failure: without lib\\ a message box \"Quillmere 无法启动\" names the missing script library"
    else
      fail "start failure: the message box says: $box"
    fi
  else
    fail "start failure: no message box titled \"Quillmere 无法启动\": $(cat "$work/no-lib.box")"
  fi
  wait $pid || rc=$?
  if [ "$rc" -eq 1 ] && grep -qF 'Quillmere 无法启动：找不到 Tcl/Tk 的脚本库' "$work/no-lib.err"; then
    pass "start failure: exit status 1, the same words on standard error"
  else
    fail "start failure: exit status $rc; stderr: $(head -c 400 "$work/no-lib.err")"
  fi
}

run_window_beyond_basic_plane
run_window_start_failure
