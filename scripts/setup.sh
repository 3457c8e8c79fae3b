#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need.
# Idempotent: packages already present are left alone, and the package lists are
# refreshed only when something has to be installed.
#
# usage: scripts/setup.sh [build|test|bench|gui|windows|fuzz|package]...   (default: test)
set -euo pipefail

# icoutils: the icon's sizes are taken out of 3232.ico as PNGs for the icon theme;
# libuchardet-dev: the encoding detector that doubts a file read as GBK or GB2312;
# libopencc-dev and libopencc-data: the Simplified and Traditional Chinese conversion rules.
build_pkgs=(g++ cmake ninja-build pkg-config libpcre2-dev nlohmann-json3-dev
            tcl8.6-dev tk8.6-dev tkdnd libtk-img icoutils libuchardet-dev libopencc-dev
            libopencc-data)
gui_pkgs=(fonts-wqy-microhei xdg-utils)
# opencc: the conversion rules' tests compare their copies with the library's own tool.
test_pkgs=(googletest libgtest-dev xvfb xauth xdotool x11-utils tk opencc)
# The window's run is timed in the real window on a private Xvfb (GoogleTest drives it).
bench_pkgs=(time python3 sed sd googletest libgtest-dev xvfb xauth fonts-wqy-microhei opencc)
windows_pkgs=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
              wine wine64 xvfb xauth xdotool tk8.6 tkdnd dpkg-dev make cmake ninja-build
              pkg-config nlohmann-json3-dev googletest icoutils imagemagick nsis libopencc-data)
# The fuzz targets are built with clang and its libFuzzer runtime; the libraries are
# those of the normal build.
fuzz_pkgs=(clang libfuzzer-14-dev cmake ninja-build pkg-config libpcre2-dev nlohmann-json3-dev
           libuchardet-dev)
# The Debian package: cpack's dependency computation (dpkg-shlibdeps, file), its checks
# (lintian, desktop-file-validate) and a start of the unpacked program under Xvfb.
package_pkgs=(dpkg-dev file lintian desktop-file-utils xvfb xauth xdotool x11-utils)

want=()
[ $# -eq 0 ] && set -- test
for group in "$@"; do
  case "$group" in
    build) want+=("${build_pkgs[@]}") ;;
    gui)   want+=("${build_pkgs[@]}" "${gui_pkgs[@]}") ;;
    test)  want+=("${build_pkgs[@]}" "${gui_pkgs[@]}" "${test_pkgs[@]}") ;;
    bench) want+=("${build_pkgs[@]}" "${bench_pkgs[@]}") ;;
    windows) want+=("${windows_pkgs[@]}") ;;
    fuzz)  want+=("${fuzz_pkgs[@]}") ;;
    package) want+=("${build_pkgs[@]}" "${package_pkgs[@]}") ;;
    *) echo "setup.sh: unknown group '$group' (build, gui, test, bench, windows, fuzz, package)" >&2
       exit 2 ;;
  esac
done

missing=()
for pkg in "${want[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing+=("$pkg") ;;
  esac
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# Deduplicate while keeping order.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
echo "setup.sh: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
