#!/usr/bin/env bash
# The 64-bit Windows build: cross-built here with mingw-w64, tested under Wine.
#
# usage: scripts/windows.sh build    installs the tools, builds Tcl, Tk, PCRE2, uchardet and
#                                    GoogleTest for Windows once into the cache (the superbuild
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
# QUILLMERE_WINDOWS_KEEP=1 keeps the test run's temporary folder (logs, Wine prefix);
# QUILLMERE_WINDOWS_OPENCC=1 builds OpenCC and its libraries too, for the conversion rules
# (without it the Windows programs refuse every conversion rule as unusable).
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
  mkdir -p "$recipe/windows_deps/marisa"
  for f in windows_deps/CMakeLists.txt windows_deps/fetch_debian_source.cmake \
      windows_deps/copy_headers.cmake windows_deps/install_opencc.cmake \
      windows_deps/marisa/CMakeLists.txt mingw-w64.cmake; do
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

# Tcl, Tk, PCRE2, uchardet, GoogleTest and the JSON headers from the CMake superbuild cmake/windows_deps
# (ExternalProject; apt-get source is its download step). Its build folder, with
# ExternalProject's stamps, stays in the cache: a second run finds every step done.
build_prefix() {
  local pkg opencc=OFF
  [ "${QUILLMERE_WINDOWS_OPENCC:-0}" = 1 ] && opencc=ON
  for pkg in tcl8.6 tk8.6 pcre2 uchardet; do
    [ -f "$deps/src/$pkg/version" ] || { ensure_deb_src; break; }
  done
  mkdir -p "$deps"
  sync_recipe
  cmake -S "$deps/recipe/windows_deps" -B "$deps/build" -G Ninja -DQUILLMERE_DEPS_ROOT="$deps" \
    -DQUILLMERE_DEPS_JOBS=$jobs -DQUILLMERE_DEPS_OPENCC=$opencc >"$deps/configure.log" ||
    { cat "$deps/configure.log" >&2; die "configuring cmake/windows_deps failed"; }
  # One library at a time, each with its own make -j$jobs.
  cmake --build "$deps/build" -j 1
}

# --- the project -------------------------------------------------------------------------

# The window program is built once its sources are in the tree.
gui_sources_present() {
  [ -f src/app/CMakeLists.txt ] && [ -f src/desktop/CMakeLists.txt ] && [ -f src/tk/CMakeLists.txt ]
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
# The checks are tests/windows/*.sh, each sourced in turn with the helpers they share
# (tests/windows/wine_session.sh); the test programs run here, through CTest.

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

verb_test() {
  [ -d "$bundle" ] || die "$bundle is missing: run scripts/windows.sh build first"
  install_tools
  make_packages
  local t0=$SECONDS checks=$root/tests/windows
  source "$checks/wine_session.sh"  # counters, Wine prefix, Xvfb, window helpers
  work=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-windows-test.XXXXXX")
  trap cleanup EXIT
  start_xvfb
  start_wine
  log "Wine prefix ready ($((SECONDS - t0)) s)"
  run_test_programs
  hide_linux_drive
  source "$checks/resources.sh"          # icon, version information, manifest
  source "$checks/zip_contents.sh"       # the zip's files
  source "$checks/batch_console.sh"      # the batch tool redirected and on a console
  source "$checks/chinese_conversion.sh" # conversion rules from a folder under 张三
  source "$checks/batch_encodings.sh"    # the batch tool on the fixtures in every encoding
  source "$checks/window_from_zip.sh"    # start, shortcut, moved program, a real drop
  source "$checks/installer.sh"          # install, start, uninstall, leftovers
  source "$checks/window_start_up.sh"    # a start from 😀, a failed start's message box
  source "$checks/window_dpi_layout.sh"  # the window at 96, 120 and 144 DPI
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
