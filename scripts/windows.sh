#!/usr/bin/env bash
# The 64-bit Windows build: cross-built here with mingw-w64, tested under Wine.
#
# usage: scripts/windows.sh build   installs the tools, builds Tcl, Tk, PCRE2 and GoogleTest
#                                   for Windows once into the cache, then builds the project
#                                   and lays out build/windows/Quillmere/
#        scripts/windows.sh test    runs the test programs, the batch tool and the window
#                                   program under Wine (headless, in temporary folders)
#
# QUILLMERE_WINDOWS_CACHE names the cache folder (default /var/cache/quillmere-windows).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD

triplet=x86_64-w64-mingw32
cache=${QUILLMERE_WINDOWS_CACHE:-/var/cache/quillmere-windows}
prefix=$cache/prefix
out=$root/build/windows
bundle=$out/Quillmere
toolchain=$root/cmake/mingw-w64.cmake
jobs=2

log() { echo "windows.sh: $*" >&2; }
die() { echo "windows.sh: $*" >&2; exit 1; }

# --- tools -------------------------------------------------------------------------------

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# apt-get source needs deb-src lines. They are derived from the machine's own Debian
# sources: the same addresses, suites and components, with the type deb-src.
ensure_deb_src() {
  if apt-cache showsrc tcl8.6 2>/dev/null | grep -q '^Package:'; then return; fi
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
  apt-cache showsrc tcl8.6 2>/dev/null | grep -q '^Package:' ||
    die "apt-get source cannot find tcl8.6 even with deb-src entries"
}

install_tools() {
  bash scripts/setup.sh windows
}

# --- the cross prefix --------------------------------------------------------------------

stamp() { echo "$cache/stamps/$1"; }

fetch_source() {  # package -> prints the unpacked source folder
  local pkg=$1 dir=$cache/src/$1
  if ! compgen -G "$dir/$pkg-*/" >/dev/null; then
    ensure_deb_src
    rm -rf "$dir" && mkdir -p "$dir"
    # Newest version first; an archive that lists a version but cannot serve it (this
    # happens with the security archive's sources) makes us fall back to the next one.
    local version fetched=""
    for version in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV | uniq); do
      if (cd "$dir" && apt-get source -qq "$pkg=$version" >&2); then
        fetched=$version
        break
      fi
      log "apt-get source $pkg=$version failed; trying an older version"
      find "$dir" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
    done
    [ -n "$fetched" ] || die "apt-get source $pkg failed for every listed version"
    echo "$fetched" >"$dir/version"
  fi
  local found
  found=$(find "$dir" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" | head -n 1)
  [ -n "$found" ] || die "no unpacked source of $pkg in $dir"
  echo "$found"
}

build_tcl() {
  [ -f "$(stamp tcl)" ] && return
  log "building Tcl for Windows"
  local src
  src=$(fetch_source tcl8.6)
  rm -rf "$cache/build/tcl" && mkdir -p "$cache/build/tcl"
  (cd "$cache/build/tcl" &&
    "$src/win/configure" --host=$triplet --prefix="$prefix" --enable-64bit --enable-threads \
      CC=$triplet-gcc-posix >configure.log &&
    make -j$jobs binaries >make.log &&
    make install-binaries install-libraries >install.log)
  touch "$(stamp tcl)"
}

build_tk() {
  [ -f "$(stamp tk)" ] && return
  log "building Tk for Windows"
  local src
  src=$(fetch_source tk8.6)
  rm -rf "$cache/build/tk" && mkdir -p "$cache/build/tk"
  (cd "$cache/build/tk" &&
    "$src/win/configure" --host=$triplet --prefix="$prefix" --enable-64bit --enable-threads \
      --with-tcl="$cache/build/tcl" CC=$triplet-gcc-posix >configure.log &&
    make -j$jobs binaries >make.log &&
    make install-binaries install-libraries >install.log)
  touch "$(stamp tk)"
}

build_pcre2() {
  [ -f "$(stamp pcre2)" ] && return
  log "building PCRE2 for Windows"
  local src
  src=$(fetch_source pcre2)
  rm -rf "$cache/build/pcre2" && mkdir -p "$cache/build/pcre2"
  (cd "$cache/build/pcre2" &&
    "$src/configure" --host=$triplet --prefix="$prefix" --disable-shared --enable-static \
      --enable-jit --disable-pcre2grep-jit CC=$triplet-gcc-posix >configure.log &&
    make -j$jobs libpcre2-8.la >make.log &&
    make install-libLTLIBRARIES install-includeHEADERS install-nodist_includeHEADERS \
      install-pkgconfigDATA >install.log)
  touch "$(stamp pcre2)"
}

build_gtest() {
  [ -f "$(stamp gtest)" ] && return
  log "building GoogleTest for Windows"
  [ -d /usr/src/googletest ] || die "/usr/src/googletest is missing (package googletest)"
  rm -rf "$cache/build/gtest"
  cmake -S /usr/src/googletest -B "$cache/build/gtest" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" >"$cache/build/gtest.log"
  cmake --build "$cache/build/gtest" -j $jobs >>"$cache/build/gtest.log"
  cmake --install "$cache/build/gtest" >>"$cache/build/gtest.log"
  touch "$(stamp gtest)"
}

install_json() {
  [ -f "$(stamp json)" ] && return
  log "copying nlohmann/json into the prefix"
  [ -d /usr/include/nlohmann ] || die "/usr/include/nlohmann is missing (nlohmann-json3-dev)"
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  rm -rf "$prefix/include/nlohmann" "$prefix/share/cmake/nlohmann_json"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  touch "$(stamp json)"
}

build_prefix() {
  mkdir -p "$cache/stamps" "$cache/src" "$cache/build" "$prefix"
  build_tcl
  build_tk
  build_pcre2
  build_gtest
  install_json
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
  cmake -S "$root" -B "$out/cmake" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_TESTS=ON -DQUILLMERE_BUILD_GUI=$gui >/dev/null
  cmake --build "$out/cmake" -j $jobs
}

# The DLLs a Windows program or DLL imports, by name (lower case).
imported_dlls() {
  $triplet-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'
}

# Copies every DLL the file needs that is ours to ship (from the prefix or the mingw-w64
# runtime), and what those need in turn. System DLLs are not found here and stay out.
copy_dll_closure() {
  local file=$1 dest=$2 dll found dir
  for dll in $(imported_dlls "$file"); do
    [ -f "$dest/$dll" ] && continue
    found=""
    for dir in "$prefix/bin" /usr/lib/gcc/$triplet/*-posix /usr/$triplet/lib; do
      found=$(find "$dir" -maxdepth 1 -iname "$dll" 2>/dev/null | head -n 1)
      [ -n "$found" ] && break
    done
    [ -n "$found" ] || continue
    cp "$found" "$dest/$dll"
    copy_dll_closure "$dest/$dll" "$dest"
  done
}

lay_out_bundle() {
  log "laying out $bundle"
  rm -rf "$bundle"
  mkdir -p "$bundle/tests"
  local exe name
  while IFS= read -r exe; do
    name=$(basename "$exe")
    case "$name" in
      quillmere.exe | Quillmere.exe) cp "$exe" "$bundle/Quillmere.exe" ;;
      quillmere-batch.exe) cp "$exe" "$bundle/" ;;
      *) cp "$exe" "$bundle/tests/" ;;
    esac
  done < <(find "$out/cmake" -name '*.exe' -not -path '*/CMakeFiles/*')
  for exe in "$bundle"/*.exe "$bundle"/tests/*.exe; do
    [ -f "$exe" ] && copy_dll_closure "$exe" "$bundle"
  done
  if [ -f "$bundle/Quillmere.exe" ]; then
    # Tcl's and Tk's script libraries; the window program points Tcl at lib/ beside itself.
    mkdir -p "$bundle/lib"
    cp -r "$prefix/lib/tcl8.6" "$prefix/lib/tk8.6" "$bundle/lib/"
    copy_dll_closure "$prefix/bin/tk86.dll" "$bundle"
  fi
  [ -f resources/3232.ico ] && cp resources/3232.ico "$bundle/"
  if compgen -G "docs/*.html" >/dev/null; then cp docs/*.html "$bundle/"; fi
  return 0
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

verb_test() {
  die "not written yet"
}

case "${1:-}" in
  build) verb_build ;;
  test) verb_test ;;
  *) echo "usage: scripts/windows.sh build|test" >&2; exit 2 ;;
esac
