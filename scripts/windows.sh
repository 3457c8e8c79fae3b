#!/usr/bin/env bash
# The 64-bit Windows build: cross-built here with mingw-w64, tested under Wine.
#
# usage: scripts/windows.sh build    installs the tools, builds Tcl, Tk, PCRE2 and GoogleTest
#                                    for Windows once into the cache (the superbuild
#                                    cmake/windows_deps), then builds the project
#                                    (CMake preset windows) and installs the runnable folder
#                                    build/windows/Quillmere/
#        scripts/windows.sh package  build, then the zip and the installer (CPack) in
#                                    build/windows/packages/
#        scripts/windows.sh test     makes the packages of the build, then runs the test
#                                    programs (ctest --preset windows), the batch tool, the
#                                    window program, the zip and the installer under Wine
#                                    (headless, in temporary folders)
#
# QUILLMERE_WINDOWS_CACHE names the cache folder (default /var/cache/quillmere-windows): the
# libraries' sources, builds and prefix are in its deps/ folder;
# QUILLMERE_WINDOWS_KEEP=1 keeps the test run's temporary folder (logs, Wine prefix).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD

triplet=x86_64-w64-mingw32
cache=${QUILLMERE_WINDOWS_CACHE:-/var/cache/quillmere-windows}
deps=$cache/deps
prefix=$deps/prefix
out=$root/build/windows
bundle=$out/Quillmere
jobs=2
version_text=$(sed -n 's/^set(QUILLMERE_VERSION_TEXT "\(.*\)")$/\1/p' "$root/CMakeLists.txt")

log() { echo "windows.sh: $*" >&2; }
die() { echo "windows.sh: $*" >&2; exit 1; }

# --- tools -------------------------------------------------------------------------------

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# apt-get source needs deb-src lines. They are derived from the machine's own Debian
# sources: the same addresses, suites and components, with the type deb-src.
ensure_deb_src() {
  if apt-cache showsrc tcl8.6 2>/dev/null | grep '^Package:' >/dev/null; then return; fi
  local list=/etc/apt/sources.list.d/quillmere-deb-src.sources
  if [ ! -f "$list" ]; then
    log "adding deb-src entries derived from the apt sources"
    local tmp
    tmp=$(mktemp)
    # deb822 files: every enabled stanza of type deb pointing at a Debian archive.
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      [ "$f" = "$list" ] && continue
      awk 'BEGIN { RS = ""; FS = "\n" }
           {
             types = ""; uris = ""; enabled = 1
             for (i = 1; i <= NF; i++) {
               if ($i ~ /^Types:/) types = $i
               if ($i ~ /^URIs:/) uris = $i
               if ($i ~ /^Enabled:[ \t]*no/) enabled = 0
             }
             if (!enabled || types !~ /[ \t]deb([ \t]|$)/ || types ~ /deb-src/) next
             if (uris !~ /debian/) next
             out = ""
             for (i = 1; i <= NF; i++) {
               line = $i
               if (line ~ /^Types:/) line = "Types: deb-src"
               if (line ~ /^#/) continue
               out = out line "\n"
             }
             printf "%s\n", out
           }' "$f" >>"$tmp"
    done
    # One-line format.
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      awk '$1 == "deb" && /debian/ {
             line = "Types: deb-src\n"; i = 2
             if ($2 ~ /^\[/) {
               opts = ""
               while (i <= NF) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break }; i++ }
               gsub(/^ \[|\]$/, "", opts)
               n = split(opts, o, " ")
               for (k = 1; k <= n; k++) if (o[k] ~ /^signed-by=/) {
                 sub(/^signed-by=/, "", o[k]); line = line "Signed-By: " o[k] "\n"
               }
             }
             line = line "URIs: " $i "\nSuites: " $(i + 1) "\nComponents:"
             for (k = i + 2; k <= NF; k++) line = line " " $k
             print line "\n"
           }' "$f" >>"$tmp"
    done
    [ -s "$tmp" ] || die "no Debian apt source found to derive deb-src entries from"
    as_root install -m 0644 "$tmp" "$list"
    rm -f "$tmp"
  fi
  as_root apt-get update -qq
  apt-cache showsrc tcl8.6 2>/dev/null | grep '^Package:' >/dev/null ||
    die "apt-get source cannot find tcl8.6 even with deb-src entries"
}

install_tools() {
  bash scripts/setup.sh windows
}

# --- the cross prefix --------------------------------------------------------------------

# The superbuild's files are copied into the cache and configured from there, so that its
# build folder does not depend on where this checkout is: another clone (CI's, a worktree)
# finds the same source folder and every step done. A file is copied only when it differs.
sync_recipe() {
  local recipe=$deps/recipe f
  mkdir -p "$recipe/windows_deps"
  for f in windows_deps/CMakeLists.txt windows_deps/fetch_debian_source.cmake mingw-w64.cmake; do
    cmp -s "$root/cmake/$f" "$recipe/$f" || cp "$root/cmake/$f" "$recipe/$f"
  done
  # A build folder configured from elsewhere (a cache written before the copy existed) is
  # configured again; ExternalProject's stamps stay, so only changed steps run again.
  if [ -f "$deps/build/CMakeCache.txt" ] &&
    ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$recipe/windows_deps" "$deps/build/CMakeCache.txt"
  then
    log "the cache's superbuild was configured from another folder: configuring it again"
    rm -rf "$deps/build/CMakeCache.txt" "$deps/build/CMakeFiles"
  fi
}

# Tcl, Tk, PCRE2, GoogleTest and the JSON headers from the CMake superbuild cmake/windows_deps
# (ExternalProject; apt-get source is its download step). Its build folder, with
# ExternalProject's stamps, stays in the cache: a second run finds every step done.
build_prefix() {
  local pkg
  for pkg in tcl8.6 tk8.6 pcre2; do
    [ -f "$deps/src/$pkg/version" ] || { ensure_deb_src; break; }
  done
  mkdir -p "$deps"
  sync_recipe
  cmake -S "$deps/recipe/windows_deps" -B "$deps/build" -G Ninja -DQUILLMERE_DEPS_ROOT="$deps" \
    -DQUILLMERE_DEPS_JOBS=$jobs >"$deps/configure.log" ||
    { cat "$deps/configure.log" >&2; die "configuring cmake/windows_deps failed"; }
  # One library at a time, each with its own make -j$jobs.
  cmake --build "$deps/build" -j 1
}

# --- the project -------------------------------------------------------------------------

# The window program is built once its sources are in the tree.
gui_sources_present() {
  compgen -G "src/app/*.cpp" >/dev/null && compgen -G "src/desktop/*.cpp" >/dev/null &&
    compgen -G "src/tk/*.cpp" >/dev/null
}

build_project() {
  local gui=OFF
  if gui_sources_present; then gui=ON; fi
  log "building the project (window program: $gui)"
  cmake --preset windows -DCMAKE_PREFIX_PATH="$prefix" -DQUILLMERE_BUILD_TESTS=ON \
    -DQUILLMERE_BUILD_GUI=$gui >/dev/null
  cmake --build --preset windows -j $jobs
}

# The runnable folder: what the packages hold, installed by the project's install rules.
lay_out_bundle() {
  log "installing the runnable folder into $bundle"
  rm -rf "$bundle"
  cmake --install "$out/cmake" --component runnable_folder --prefix "$bundle" >/dev/null
}

# The zip and the installer, from the same install rules, into build/windows/packages/.
make_packages() {
  [ -f "$out/cmake/CPackConfig.cmake" ] || die "no build in $out/cmake: run scripts/windows.sh build first"
  log "packing the zip and the installer"
  rm -rf "$out/packages"
  cpack --preset windows >"$out/cpack.log" 2>&1 || { tail -n 30 "$out/cpack.log" >&2; die "cpack failed"; }
  ls "$out/packages/"*.zip "$out/packages/"*-setup.exe >/dev/null 2>&1 ||
    die "cpack made no zip or no installer in $out/packages"
}

verb_build() {
  local t0=$SECONDS
  install_tools
  build_prefix
  log "prefix ready ($((SECONDS - t0)) s)"
  local t1=$SECONDS
  build_project
  lay_out_bundle
  log "project built and laid out ($((SECONDS - t1)) s; $((SECONDS - t0)) s in all)"
}

verb_package() {
  verb_build
  make_packages
  log "packages: $(cd "$out/packages" && echo *.zip *-setup.exe)"
}

# --- tests under Wine --------------------------------------------------------------------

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

# Every test program under Wine through CTest (one Wine process per program, in the build
# tree on drive Z:), one result line per program.
run_test_programs() {
  local log=$work/ctest.log rc=0 line
  (cd "$root" && timeout 1800 ctest --preset windows -j $jobs >"$log" 2>&1) || rc=$?
  while IFS= read -r line; do
    if [[ "$line" =~ Test\ +#[0-9]+:\ ([^ ]+)\ \.+\ +Passed ]]; then
      pass "test program ${BASH_REMATCH[1]}"
    elif [[ "$line" =~ Test\ +#[0-9]+:\ ([^ ]+)\ \.+ ]]; then
      fail "test program ${BASH_REMATCH[1]}: $line"
    fi
  done < <(grep -E '^ *[0-9]+/[0-9]+ Test +#' "$log")
  if [ "$rc" -ne 0 ]; then
    grep -q 'tests failed out of' "$log" || fail "ctest --preset windows: exit $rc"
    grep -E '^\[  FAILED  \]|Failure|error' "$log" | head -n 60 || true
    tail -n 30 "$log"
  fi
}

# The resources of both programs, read back with wrestool: the icon group holds the images
# of resources/3232.ico, the version resource the numbers and texts of the version header,
# the manifest what it must declare.
run_resource_checks() {
  local version_text numbers
  version_text=$(sed -n 's/^set(QUILLMERE_VERSION_TEXT "\(.*\)")$/\1/p' "$root/CMakeLists.txt")
  [ -n "$version_text" ] || { fail "resources: no QUILLMERE_VERSION_TEXT in CMakeLists.txt"; return; }
  # VS_FIXEDFILEINFO: signature, structure version, then the file and product versions as
  # pairs of 32-bit little-endian words (major.minor, patch.build).
  local a b c d
  IFS=. read -r a b c d _ <<<"$version_text"
  numbers=$(printf 'bd04effe00000100%02x%02x%02x%02x%02x%02x%02x%02x' \
    $((b & 255)) $((b >> 8)) $((a & 255)) $((a >> 8)) $((d & 255)) $((d >> 8)) $((c & 255)) $((c >> 8)))
  local icon=$root/resources/3232.ico size
  size=$(stat -c %s "$icon")
  local exe name description extracted
  for exe in "$work/d/Quillmere/Quillmere.exe" "$work/d/Quillmere/quillmere-batch.exe"; do
    name=$(basename "$exe")
    if [ ! -f "$exe" ]; then
      [ "$name" = Quillmere.exe ] || fail "resources: $name is not built"
      continue
    fi
    description=批量查找替换工具
    [ "$name" = quillmere-batch.exe ] && description=批量查找替换工具（命令行）
    extracted=$work/resources-${name%.exe}
    mkdir -p "$extracted"
    if ! wrestool -l "$exe" >"$extracted/list" 2>&1 || ! grep -q 'type=group_icon' "$extracted/list"; then
      fail "resources $name: no icon group: $(head -c 300 "$extracted/list")"
    else
      # The first icon group is the one Explorer and the shortcut show.
      local first
      first=$(grep -m 1 'type=group_icon' "$extracted/list" | sed -n 's/.*--name=\([^ ]*\).*/\1/p')
      wrestool -x --type=group_icon --name="$first" "$exe" >"$extracted/icon.ico" 2>/dev/null || true
      # wrestool pads the rebuilt file with zero bytes after the last image.
      if cmp -s -n "$size" "$extracted/icon.ico" "$icon" &&
        [ -z "$(tail -c +$((size + 1)) "$extracted/icon.ico" | tr -d '\0')" ]; then
        pass "resources $name: the first icon group holds the images of resources/3232.ico"
      else
        fail "resources $name: the first icon group differs from resources/3232.ico:" \
          "$(icotool -l "$extracted/icon.ico" 2>&1 | tr '\n' ';') vs $(icotool -l "$icon" | tr '\n' ';')"
      fi
    fi
    wrestool -x --raw --type=16 "$exe" >"$extracted/version" 2>/dev/null || true
    local texts hex missing=""
    texts=$(iconv -c -f UTF-16LE -t UTF-8 <"$extracted/version" | tr '\0' '\n')
    hex=$(od -An -tx1 -v "$extracted/version" | tr -d ' \n')
    [[ "$hex" == *"$numbers"* ]] || missing+=" FILEVERSION/PRODUCTVERSION ${version_text%.*}"
    local text
    for text in 080404B0 "FileVersion" "ProductVersion" "$version_text" "ProductName" Quillmere \
      FileDescription "$description" "$name"; do
      grep -qF -- "$text" <<<"$texts" || missing+=" \"$text\""
    done
    # Translation: language 0x0804, code page 1200 (0x04B0).
    [[ "$hex" == *"0408b004"* ]] || missing+=" translation 0804/04B0"
    if [ -z "$missing" ]; then
      pass "resources $name: version $version_text, Quillmere, \"$description\" (0804, UTF-16)"
    else
      fail "resources $name: the version resource lacks$missing"
    fi
    wrestool -x --raw --type=24 "$exe" >"$extracted/manifest" 2>/dev/null || true
    missing=""
    for text in 'level="asInvoker"' 'name="Microsoft.Windows.Common-Controls"' 'version="6.0.0.0"' \
      '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' \
      '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' '>true/pm</dpiAware>' \
      '>PerMonitorV2, PerMonitor</dpiAwareness>'; do
      grep -qF -- "$text" "$extracted/manifest" || missing+=" $text"
    done
    if [ -z "$missing" ]; then
      pass "resources $name: the manifest asks for asInvoker, common controls 6, Windows 7 to 11 and per-monitor DPI awareness"
    else
      fail "resources $name: the manifest lacks$missing"
    fi
  done
}

# quillmere-batch.exe with its output redirected: the lines are UTF-8 bytes, and with no
# arguments but no console of its own it does not wait for a key. On a console: the text
# shows whatever the console's code page, which stays as it was; a console of its own
# keeps the usage on screen until a key is pressed.
run_batch_console() {
  local dir=$work/d/batch-console rc
  mkdir -p "$dir"
  rc=0
  (cd "$dir" && timeout 60 wine 'D:\Quillmere\quillmere-batch.exe' --help >"$dir/help.out" \
    2>"$dir/help.err" </dev/null) || rc=$?
  if [ "$rc" -eq 0 ] && iconv -f UTF-8 -t UTF-8 "$dir/help.out" >/dev/null 2>&1 &&
    grep -q '^用法: quillmere-batch \[--regex | --extended\] \[--rules 规则文件\]' \
      <(tr -d '\r' <"$dir/help.out") && [ ! -s "$dir/help.err" ]; then
    pass "batch console: --help redirected is the Chinese usage page in UTF-8"
  else
    fail "batch console: --help (exit $rc) gave: $(head -c 200 "$dir/help.out" | od -c | head -n 4)"
  fi
  rc=0
  (cd "$dir" && timeout 60 wine 'D:\Quillmere\quillmere-batch.exe' >"$dir/none.out" \
    2>"$dir/none.err" </dev/null) || rc=$?
  if [ "$rc" -eq 2 ] && iconv -f UTF-8 -t UTF-8 "$dir/none.err" >/dev/null 2>&1 &&
    grep -qxF 'quillmere-batch: 没有给出要转换的路径' <(tr -d '\r' <"$dir/none.err") &&
    ! grep -qF '按任意键' "$dir/none.out" "$dir/none.err"; then
    pass "batch console: no arguments, redirected: the usage error in UTF-8, status 2, no wait"
  else
    fail "batch console: no arguments gave exit $rc: $(head -c 200 "$dir/none.err")"
  fi
  # On a real console (Wine's), read back from its screen by console_check.exe.
  if (cd "$dir" && timeout 120 wine 'D:\tools\console_check.exe' shared \
    'D:\Quillmere\quillmere-batch.exe' </dev/null >"$dir/shared.log" 2>&1); then
    pass "batch console: from a prompt on code page 936 the console shows the Chinese usage, code page kept"
  else
    fail "batch console: on a shared console: $(head -c 300 "$dir/shared.log")"
  fi
  if (cd "$dir" && timeout 120 wine 'D:\tools\console_check.exe' own \
    'D:\Quillmere\quillmere-batch.exe' </dev/null >"$dir/own.log" 2>&1); then
    pass "batch console: a console of its own (double click) shows the usage and waits for a key"
  else
    fail "batch console: on a console of its own: $(head -c 300 "$dir/own.log")"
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

# The zip: one folder of the zip's own name holding the two programs, the DLLs, lib\ with
# Tcl's and Tk's script libraries, the icon and the usage page; no test programs.
run_zip_checks() {
  local zip top entries entry missing="" stray
  zip=$(package_file zip)
  top=$(basename "$zip" .zip)
  entries=$(cmake -E tar tf "$zip")
  for entry in Quillmere.exe quillmere-batch.exe tcl86.dll tk86.dll 3232.ico usage.html \
    lib/tcl8.6/init.tcl lib/tcl8/8.5/msgcat-1.6.1.tm lib/tk8.6/tk.tcl lib/tk8.6/msgs/zh_cn.msg; do
    grep -qxF "$top/$entry" <<<"$entries" || missing+=" $entry"
  done
  if [ -z "$missing" ]; then
    pass "zip: $top\\ holds the programs, the Tcl/Tk DLLs, lib\\, the icon and the usage page"
  else
    fail "zip: $(basename "$zip") lacks$missing"
  fi
  stray=$(grep -vE "^$top/" <<<"$entries" || true
          grep -iE "^$top/tests/" <<<"$entries" || true
          grep -iE '\.exe$' <<<"$entries" | grep -vxE "$top/(Quillmere|quillmere-batch)\.exe" || true)
  if [ -z "$stray" ]; then
    pass "zip: nothing outside its folder, no tests\\, no other programs"
  else
    fail "zip: holds what it should not: $(head -n 5 <<<"$stray" | tr '\n' ' ')"
  fi
}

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

verb_test() {
  [ -d "$bundle" ] || die "$bundle is missing: run scripts/windows.sh build first"
  install_tools
  make_packages
  local t0=$SECONDS
  work=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-windows-test.XXXXXX")
  trap cleanup EXIT
  start_xvfb
  start_wine
  log "Wine prefix ready ($((SECONDS - t0)) s)"
  run_test_programs
  hide_linux_drive
  run_resource_checks
  run_zip_checks
  run_batch_console
  run_window_smoke
  run_window_moved_target
  run_window_drop
  run_installer
  source "$root/tests/windows/window_dpi_layout.sh"  # the window at 96, 120 and 144 DPI
  log "tests ran in $((SECONDS - t0)) s"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

case "${1:-}" in
  build) verb_build ;;
  package) verb_package ;;
  test) verb_test ;;
  *) echo "usage: scripts/windows.sh build|package|test" >&2; exit 2 ;;
esac
