# The Wine checks' shared parts: the result counters, the private Wine prefix and its drives,
# the headless X display, the packages, and starting the window program and waiting for its
# window. Sourced by `scripts/windows.sh test` before any check; uses its $work, $out,
# $version_text, log and die. The checks (tests/windows/*.sh, sourced after it) report
# through pass and fail.

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS  $*"; }
fail() { failed=$((failed + 1)); echo "FAIL  $*"; }

# A private Wine prefix and home in a temporary folder, and drive D: (the working folders).
start_wine() {
  export HOME=$work/home WINEPREFIX=$work/wine WINEDEBUG=-all WINEARCH=win64
  # No Mono or Gecko installer dialogs; a crash ends the program instead of starting the
  # debugger, which would wait for ever.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  mkdir -p "$HOME" "$work/d"
  if ! timeout 300 wineboot -i >"$work/wineboot.log" 2>&1; then
    cat "$work/wineboot.log" >&2
    die "wineboot failed"
  fi
  timeout 120 wineserver -w || true
  ln -s "$work/d" "$WINEPREFIX/dosdevices/d:"
}

# After the test programs, which run in the build tree: drive Z: (the whole Linux file
# system) is removed so that the programs see only C: and D:, with the runnable folder
# unpacked from the zip into D:\Quillmere: a file the zip lacks cannot be picked up from
# the cache or the build tree by accident.
hide_linux_drive() {
  timeout 120 wineserver -w || true
  rm -f "$WINEPREFIX/dosdevices/z:"
  mkdir -p "$work/unzipped" "$work/d/tools" "$work/d/packages"
  (cd "$work/unzipped" && cmake -E tar xf "$(package_file zip)")
  mv "$work/unzipped/$(basename "$(package_file zip)" .zip)" "$work/d/Quillmere"
  cp "$(package_file setup)" "$work/d/packages/"
  cp "$out/cmake/tests/windows/close_window.exe" "$out/cmake/tests/windows/console_check.exe" \
    "$work/d/tools/"
}

# The zip or the installer made by make_packages.
package_file() {
  case "$1" in
    zip) echo "$out/packages/Quillmere-$version_text-windows-x64.zip" ;;
    setup) echo "$out/packages/Quillmere-$version_text-windows-x64-setup.exe" ;;
  esac
}

start_xvfb() {
  local fifo=$work/displayfd
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local number
  read -r -t 30 number <"$fifo" || die "Xvfb did not start"
  export DISPLAY=":$number"
}

cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "${work:-}" ]; then
    if [ -n "${QUILLMERE_WINDOWS_KEEP:-}" ]; then log "kept $work"; else rm -rf "$work"; fi
  fi
}

# The user's desktop folder in the Wine prefix (Wine links it to $HOME).
desktop_folder() {
  local found
  found=$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -name Desktop \
    -not -path '*/Public/*' | head -n 1)
  echo "${found:-/nonexistent}"
}

# One start of the window program in $dir (the program $2, by default the runnable
# folder's): waits (up to two minutes) until its window is there, closes it as the user
# would and waits for the program to end. Sets start_rc to the exit status; output goes to
# $work/$1.out and $work/$1.err.
start_and_close_window() {
  local tag=$1 exe=${2:-'D:\Quillmere\Quillmere.exe'} pid
  start_rc=0
  (cd "$dir" && exec timeout 180 wine "$exe" >"$work/$tag.out" 2>"$work/$tag.err") &
  pid=$!
  if (cd "$dir" && timeout 150 wine 'D:\tools\close_window.exe' Quillmere 120 \
    >"$work/$tag.close" 2>&1); then
    pass "window ($tag): a window titled Quillmere appeared and was asked to close"
  else
    fail "window ($tag): $(cat "$work/$tag.close")"
  fi
  wait $pid || start_rc=$?
  if [ "$start_rc" -eq 0 ]; then
    pass "window ($tag): Quillmere.exe ended with exit status 0 once its window was closed"
  else
    fail "window ($tag): Quillmere.exe exit status $start_rc; stderr: $(head -c 600 "$work/$tag.err")"
  fi
  if [ -s "$work/$tag.err" ]; then
    fail "window ($tag): Quillmere.exe wrote to standard error: $(head -c 600 "$work/$tag.err")"
  else
    pass "window ($tag): nothing written to standard error"
  fi
  if grep -q 'Error setting icon' "$work/$tag.out"; then
    fail "window ($tag): the icon was not set: $(grep 'Error setting icon' "$work/$tag.out")"
  else
    pass "window ($tag): the icon from the runnable folder was set"
  fi
  echo "--- Quillmere.exe standard output ($tag):"
  cat "$work/$tag.out"
}

# The X window of the program's main window once it shows (up to two minutes), or nothing.
visible_window() {
  local window="" waited=0
  while [ -z "$window" ] && [ $waited -lt 120 ]; do
    sleep 1
    waited=$((waited + 1))
    window=$(xdotool search --onlyvisible --name '^Quillmere$' 2>/dev/null | head -n 1 || true)
  done
  echo "$window"
}
