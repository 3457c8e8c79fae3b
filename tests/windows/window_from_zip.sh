# The window program unpacked from the zip into D:\Quillmere: a start and its desktop
# shortcut, a program that has moved, a real drop onto the file list. Sourced by
# `scripts/windows.sh test` (after tests/windows/wine_session.sh): uses its $work, $root,
# $triplet, start_and_close_window, visible_window, pass and fail.

# The window program starts in an empty folder, makes its default rule file and the
# desktop shortcut, and ends when its window is closed; a second start leaves both alone.
run_window_smoke() {
  local exe=$work/d/Quillmere/Quillmere.exe
  if [ ! -f "$exe" ]; then
    echo "window: Quillmere.exe is not built (no window sources): smoke test not run"
    return
  fi
  local headers
  headers=$($triplet-objdump -p "$exe")
  if grep -q '^Subsystem.*(Windows GUI)' <<<"$headers"; then
    pass "window: Quillmere.exe is a GUI-subsystem program (no console window)"
  else
    fail "window: Quillmere.exe is not a GUI-subsystem program"
  fi
  dir=$work/d/smoke
  mkdir -p "$dir"
  local link
  link=$(desktop_folder)/Quillmere.lnk

  start_and_close_window first-start
  if [ -f "$dir/txtmd.json" ] && [ "$(stat -c %s "$dir/txtmd.json")" -eq 13 ]; then
    pass "window: txtmd.json created in the working folder (13 bytes)"
  else
    fail "window: txtmd.json missing or not 13 bytes: $(ls -l "$dir" 2>&1 | tail -n +2)"
  fi
  if [ -f "$link" ] && [[ "$(readlink -f "$link")" == "$HOME"/* ]]; then
    pass "window: Quillmere.lnk created on the desktop (in the temporary home)"
  else
    fail "window: no Quillmere.lnk on the temporary desktop ($link)"
  fi
  local link_texts=""
  [ -f "$link" ] && link_texts=$(strings -a "$link"; strings -a -el "$link")
  if grep -qiF 'D:\Quillmere\Quillmere.exe' <<<"$link_texts"; then
    pass "window: the shortcut's target is D:\\Quillmere\\Quillmere.exe"
  else
    fail "window: the shortcut does not name D:\\Quillmere\\Quillmere.exe as its target"
  fi
  if grep -qixF 'D:\Quillmere' <<<"$link_texts"; then
    pass "window: the shortcut's working folder is D:\\Quillmere"
  else
    fail "window: the shortcut does not name D:\\Quillmere as its working folder"
  fi
  if has_icon_location "$link"; then
    pass "window: the shortcut has an icon location (the program's own icon)"
  else
    fail "window: the shortcut has no icon location"
  fi

  [ -f "$link" ] || return 0
  local link_before rules_before
  link_before=$(stat -c '%Y %s' "$link")$(sha256sum <"$link")
  rules_before=$(sha256sum <"$dir/txtmd.json" 2>/dev/null || true)
  sleep 1  # a rewrite would show in the modification time
  start_and_close_window second-start
  if [ "$(stat -c '%Y %s' "$link")$(sha256sum <"$link")" = "$link_before" ]; then
    pass "window: a second start leaves the existing shortcut untouched"
  else
    fail "window: the second start changed Quillmere.lnk"
  fi
  if [ "$(sha256sum <"$dir/txtmd.json" 2>/dev/null || true)" = "$rules_before" ]; then
    pass "window: a second start leaves txtmd.json as it was"
  else
    fail "window: the second start changed txtmd.json"
  fi
}

# The shell link header's flags (bytes 20 to 23) hold HasIconLocation (0x40).
has_icon_location() {
  local flags
  flags=$(od -An -tu4 -j20 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$flags" ] && [ $((flags & 0x40)) -ne 0 ]
}

# The program moved: a shortcut made by a copy of the runnable folder elsewhere leads
# nowhere once that copy is deleted, and the next start writes it again for itself.
run_window_moved_target() {
  [ -f "$work/d/Quillmere/Quillmere.exe" ] || return 0
  dir=$work/d/moved-run
  mkdir -p "$dir" "$work/d/moved"
  local entry
  for entry in "$work/d/Quillmere/"*; do
    [ "$(basename "$entry")" = tests ] || cp -r "$entry" "$work/d/moved/"
  done
  local link
  link=$(desktop_folder)/Quillmere.lnk
  rm -f "$link"
  start_and_close_window moved-first 'D:\moved\Quillmere.exe'
  if [ -f "$link" ] && grep -qiF 'D:\moved\Quillmere.exe' <(strings -a -el "$link"; strings -a "$link"); then
    pass "moved: the copy in D:\\moved made a shortcut to itself"
  else
    fail "moved: no shortcut to D:\\moved\\Quillmere.exe"
    return
  fi
  rm -rf "$work/d/moved"
  start_and_close_window moved-second
  local link_texts
  link_texts=$(strings -a "$link"; strings -a -el "$link")
  if grep -qiF 'D:\Quillmere\Quillmere.exe' <<<"$link_texts" &&
    ! grep -qiF 'D:\moved' <<<"$link_texts"; then
    pass "moved: the shortcut to the deleted copy was written again for D:\\Quillmere\\Quillmere.exe"
  else
    fail "moved: the shortcut still leads to the deleted copy: $(grep -i 'quillmere.exe' <<<"$link_texts" | head -n 3)"
  fi
  if grep -qixF 'D:\Quillmere' <<<"$link_texts" && has_icon_location "$link"; then
    pass "moved: the written shortcut works in D:\\Quillmere and has the program's icon"
  else
    fail "moved: the written shortcut lacks its working folder or its icon location"
  fi
}

# A real drag from an X11 file manager's stand-in onto the running window's file list
# (Wine turns the X drop into the shell's WM_DROPFILES), then a click on "一键开始转换": the
# dropped files are converted beside themselves, a GBK one in a folder with a Chinese name
# and a space among them.
run_window_drop() {
  [ -f "$work/d/Quillmere/Quillmere.exe" ] || return 0
  dir=$work/d/drop
  local folder="$dir/数据 文件"
  mkdir -p "$folder"
  printf '{"rules": [{"find": "甲", "replace": "乙"}]}' >"$dir/txtmd.json"
  printf '\xbc\xd7 abc\n' >"$folder/甲 乙.txt"  # GBK
  printf '甲甲\n' >"$dir/plain.txt"
  printf '%s\n' "$folder/甲 乙.txt" "$dir/plain.txt" >"$work/drop-names.txt"
  # This start also finds the desktop shortcut deleted, and must make it again.
  local link
  link=$(desktop_folder)/Quillmere.lnk
  rm -f "$link"

  local pid
  (cd "$dir" && exec timeout 180 wine 'D:\Quillmere\Quillmere.exe' >"$work/drop.out" \
    2>"$work/drop.err") &
  pid=$!
  local window waited
  window=$(visible_window)
  if [ -z "$window" ]; then
    fail "drop: the window did not appear"
    kill $pid 2>/dev/null || true
    wait $pid || true
    return
  fi
  # The X window is the client area; the file list sits at 17,42 (499 by 130) inside it.
  local x y X Y
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y)=')"
  x=$((X + 17 + 250))
  y=$((Y + 42 + 65))
  rm -f "$work/drag-ready"
  wish "$root/tests/windows/drag_source.tcl" "$work/drop-names.txt" "$work/drag-ready" \
    >"$work/drag.log" 2>&1 &
  local source_pid=$!
  waited=0
  while [ ! -f "$work/drag-ready" ] && [ $waited -lt 30 ]; do
    sleep 1
    waited=$((waited + 1))
  done
  local moves=(mousemove 100 50 mousedown 1) step
  for step in 1 2 3 4 5 6 7 8; do
    moves+=(sleep 0.1 mousemove $((100 + (x - 100) * step / 8)) $((50 + (y - 50) * step / 8)))
  done
  moves+=(sleep 0.3 mouseup 1 sleep 1)
  # "一键开始转换" at 639,0 (124 by 32).
  moves+=(mousemove $((X + 639 + 62)) $((Y + 16)) click 1)
  xdotool "${moves[@]}" || true
  waited=0
  while [ $waited -lt 30 ] && ! { [ -f "$folder/甲 乙OK.txt" ] && [ -f "$dir/plainOK.txt" ]; }; do
    sleep 1
    waited=$((waited + 1))
  done
  kill "$source_pid" 2>/dev/null || true
  wait "$source_pid" 2>/dev/null || true
  timeout 60 wine 'D:\tools\close_window.exe' Quillmere 30 >/dev/null 2>&1 || true
  local rc=0
  wait $pid || rc=$?

  if [ "$(od -An -tx1 "$folder/甲 乙OK.txt" 2>/dev/null | tr -d ' \n')" = e4b999206162630d0a ]; then
    pass "drop: a dropped GBK file in \"数据 文件\" was converted (乙 abc, CR LF, UTF-8)"
  else
    fail "drop: no correct \"甲 乙OK.txt\" beside the dropped GBK file"
  fi
  if [ "$(od -An -tx1 "$dir/plainOK.txt" 2>/dev/null | tr -d ' \n')" = e4b999e4b9990d0a ]; then
    pass "drop: the second dropped file was converted too"
  else
    fail "drop: no correct plainOK.txt beside the second dropped file"
  fi
  if grep -qxF 'D:\drop\数据 文件\甲 乙.txt' <(sed -n 's/^文件已成功转换: //p' "$work/drop.out" | tr -d '\r'); then
    pass "drop: the console names the dropped file by its Windows path"
  else
    fail "drop: no console line for D:\\drop\\数据 文件\\甲 乙.txt: $(head -c 400 "$work/drop.out")"
  fi
  if [ -f "$link" ]; then
    pass "drop: the start after the shortcut was deleted made it again"
  else
    fail "drop: the deleted desktop shortcut was not made again"
  fi
  if [ "$rc" -eq 0 ] && [ ! -s "$work/drop.err" ]; then
    pass "drop: the program ended cleanly"
  else
    fail "drop: exit status $rc; stderr: $(head -c 400 "$work/drop.err")"
  fi
}

run_window_smoke
run_window_moved_target
run_window_drop
