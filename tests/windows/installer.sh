# The installer and its uninstaller, silent, per user. Sourced by `scripts/windows.sh test`
# (after tests/windows/wine_session.sh): uses its $work, $version_text, package_file,
# desktop_folder, start_and_close_window, pass and fail.

# The user's own folder in the Wine prefix (C:\users\NAME).
wine_user_folder() {
  find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1
}

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere'

# One value of the uninstall entry; empty when the entry or the value is not there.
uninstall_value() {
  timeout 60 wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

# The SHA-256 sums of the files named one a line in $2, in the folder $1.
checksums() {
  (cd "$1" 2>/dev/null && while IFS= read -r f; do sha256sum "$f" 2>/dev/null || echo "- $f"; done <<<"$2")
}

# Runs an installer or uninstaller silently (/S) and waits for every process it started: an
# NSIS uninstaller copies itself to a temporary folder, starts the copy and returns at once.
run_silently() {
  local rc=0
  (cd "$work/d" && timeout 300 wine "$1" /S >"$work/$2.log" 2>&1) || rc=$?
  timeout 300 wineserver -w || true
  return $rc
}

# The installer: a silent install into %LOCALAPPDATA%\Programs\Quillmere with its Start-menu
# entry and uninstall entry, one start of the installed program (its desktop shortcut and
# txtmd.json), the user's files beside it, then a silent uninstall: everything installed is
# gone, the user's files stay. A second round: a desktop shortcut to another copy of the
# program stays, and the folder goes when nothing of the user's is in it.
run_installer() {
  [ -f "$work/d/Quillmere/Quillmere.exe" ] || return 0
  local setup user inst inst_win menu link
  setup='D:\packages\'$(basename "$(package_file setup)")
  user=$(wine_user_folder)
  inst=$user/AppData/Local/Programs/Quillmere
  inst_win="$(winepath -w "$user" | tr -d '\r')\\AppData\\Local\\Programs\\Quillmere"
  menu="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillmere.lnk"
  link=$(desktop_folder)/Quillmere.lnk
  local installed expected
  installed=$work/installed-files
  expected=$work/expected-files
  { cmake -E tar tf "$(package_file zip)" | grep -v '/$' | cut -d/ -f2-; echo Uninstall.exe; } |
    LC_ALL=C sort >"$expected"

  if run_silently "$setup" install && [ -d "$inst" ]; then
    pass "installer: /S installed into $inst_win"
  else
    fail "installer: /S did not install into $inst_win: $(head -c 300 "$work/install.log")"
    return
  fi
  (cd "$inst" && find . -type f -printf '%P\n' | LC_ALL=C sort) >"$installed"
  if cmp -s "$installed" "$expected"; then
    pass "installer: the folder holds the zip's files and Uninstall.exe"
  else
    fail "installer: installed files differ from the zip's: $(diff "$expected" "$installed" | head -n 6 | tr '\n' ' ')"
  fi
  local texts=""
  [ -f "$menu" ] && texts=$(strings -a "$menu"; strings -a -el "$menu")
  # The working folder is a counted UTF-16 string: its count may show as one character.
  if grep -qiF "$inst_win\\Quillmere.exe" <<<"$texts" &&
    grep -qiE "^.?$(sed 's/[][\\.*^$]/\\&/g' <<<"$inst_win")\$" <<<"$texts"; then
    pass "installer: Start-menu entry Quillmere.lnk starts Quillmere.exe in its folder"
  else
    fail "installer: no Start-menu entry to $inst_win\\Quillmere.exe working in that folder ($menu)"
  fi
  if [ "$(uninstall_value DisplayName)" = Quillmere ] &&
    [ "$(uninstall_value DisplayVersion)" = "$version_text" ] &&
    [ "$(uninstall_value UninstallString)" = "\"$inst_win\\Uninstall.exe\"" ] &&
    [ "$(uninstall_value InstallLocation)" = "$inst_win" ]; then
    pass "installer: uninstall entry under HKCU (name, version, uninstaller, folder)"
  else
    fail "installer: the uninstall entry is missing or wrong: $(timeout 60 wine reg query "$uninstall_key" 2>&1 | tr -d '\r' | head -n 12 | tr '\n' ';')"
  fi

  # Started as from the Start menu: the shortcut and txtmd.json are made.
  [ -f "$link" ] && cp "$link" "$work/other-copy.lnk"  # leads to D:\Quillmere
  rm -f "$link"
  dir=$inst
  start_and_close_window installed "$inst_win\\Quillmere.exe"
  if [ -f "$inst/txtmd.json" ] && [ -f "$link" ] &&
    grep -qiF "$inst_win\\Quillmere.exe" <(strings -a "$link"; strings -a -el "$link"); then
    pass "installer: the installed program made txtmd.json in its folder and its desktop shortcut"
  else
    fail "installer: after a start no txtmd.json in $inst or no desktop shortcut to the installed program"
  fi
  printf '{"last_imported_rule_file": "我的规则.json"}' >"$inst/last_config.json"
  printf '{"rules": [{"find": "甲", "replace": "乙"}]}' >"$inst/我的规则.json"
  printf '{"rules": []}' >"$inst/txtmd.json.bak"
  printf '[window]\r\nx=10\r\n' >"$inst/window_settings.ini"
  local kept
  kept=$(cd "$inst" && find . -type f -printf '%P\n' | LC_ALL=C sort | comm -23 - "$expected")
  local sums
  sums=$(checksums "$inst" "$kept")

  if run_silently "$inst_win\\Uninstall.exe" uninstall; then
    pass "uninstaller: /S ended with status 0"
  else
    fail "uninstaller: /S failed: $(head -c 300 "$work/uninstall.log")"
  fi
  local left
  left=$(cd "$inst" 2>/dev/null && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
  if [ "$left" = "$kept" ] && [ "$(checksums "$inst" "$kept")" = "$sums" ]; then
    pass "uninstaller: every installed file gone; the user's files kept as they were: $(tr '\n' ' ' <<<"$kept")"
  else
    fail "uninstaller: left in the folder: $(tr '\n' ' ' <<<"$left"); expected only: $(tr '\n' ' ' <<<"$kept")"
  fi
  if [ ! -e "$menu" ] && [ ! -e "$link" ] && [ -z "$(uninstall_value DisplayName)" ]; then
    pass "uninstaller: Start-menu entry, desktop shortcut and uninstall entry removed"
  else
    fail "uninstaller: left behind:$([ -e "$menu" ] && echo ' the Start-menu entry')$([ -e "$link" ] && echo ' the desktop shortcut')$([ -n "$(uninstall_value DisplayName)" ] && echo ' the uninstall entry')"
  fi

  # A shortcut to another copy of the program is not the uninstaller's to remove.
  [ -f "$work/other-copy.lnk" ] || return 0
  rm -rf "$inst"
  run_silently "$setup" reinstall || true
  cp "$work/other-copy.lnk" "$link"
  run_silently "$inst_win\\Uninstall.exe" reuninstall || true
  if cmp -s "$link" "$work/other-copy.lnk" && [ ! -e "$inst" ]; then
    pass "uninstaller: a desktop shortcut to another copy stays; a folder left empty is removed"
  else
    fail "uninstaller: the shortcut to D:\\Quillmere was removed, or the empty folder stayed: $(ls -A "$inst" 2>&1 | head -n 5 | tr '\n' ' ')"
  fi
}

run_installer
