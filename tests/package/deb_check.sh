#!/usr/bin/env bash
# Checks a built Quillmere .deb: lintian, the exact list of files it installs, its
# dependencies, the menu entry, and both programs started from a scratch root where it is
# unpacked (dpkg-deb -x), with HOME and XDG_DATA_HOME in a temporary folder.
# The window is started under a private Xvfb (Tk gives its window no _NET_WM_PID, so it is
# found by its title, which must be the only one there).
#
# usage: tests/package/deb_check.sh PACKAGE.deb
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
deb=$(realpath "$1")

if [ -z "${QUILLMERE_DEB_CHECK_DISPLAY:-}" ]; then
  export QUILLMERE_DEB_CHECK_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash "$0" "$deb"
fi

scratch=$(mktemp -d)
window_pid=""
cleanup() {
  if [ -n "$window_pid" ]; then kill "$window_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

echo "== lintian"
# Tags accepted on purpose are listed, each with its reason, in lintian-accepted-tags.
if ! lintian --fail-on error,warning --suppress-tags-from-file "$here/lintian-accepted-tags" \
    "$deb"; then
  fail "lintian reports errors or warnings"
fi

echo "== contents"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
expected_files="usr/bin/quillmere
usr/bin/quillmere-batch
usr/share/applications/quillmere.desktop
usr/share/doc/quillmere/changelog.gz
usr/share/doc/quillmere/copyright
usr/share/icons/hicolor/16x16/apps/quillmere.png
usr/share/icons/hicolor/256x256/apps/quillmere.png
usr/share/icons/hicolor/32x32/apps/quillmere.png
usr/share/icons/hicolor/48x48/apps/quillmere.png
usr/share/man/man1/quillmere-batch.1.gz
usr/share/man/man1/quillmere.1.gz
usr/share/quillmere/3232.ico
usr/share/quillmere/usage.html"
actual_files=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual_files" != "$expected_files" ]; then
  fail "the package holds other files than expected:"
  diff <(echo "$expected_files") <(echo "$actual_files") >&2 || true
fi
for program in quillmere quillmere-batch; do
  [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is not executable"
done
for size in 16 32 48 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/quillmere.png"
  file -b "$png" | grep -q "^PNG image data, $size x $size," ||
    fail "$png is not a $size x $size PNG: $(file -b "$png")"
done
cmp -s "$root/usr/share/quillmere/usage.html" "$source_dir/docs/usage.html" ||
  fail "usr/share/quillmere/usage.html is not docs/usage.html"
cmp -s "$root/usr/share/quillmere/3232.ico" "$source_dir/resources/3232.ico" ||
  fail "usr/share/quillmere/3232.ico is not resources/3232.ico"

echo "== dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libstdc++6 libpcre2-8-0 libuchardet0 libtcl8.6 libtk8.6 tkdnd libtk-img \
    libopencc1.1 libopencc-data; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends does not name $needed"
done

echo "== menu entry"
entry="$root/usr/share/applications/quillmere.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the menu entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "quillmere --in-data-folder" ] || fail "the menu entry starts '$exec_line'"
grep -qx "Icon=quillmere" "$entry" || fail "the menu entry does not name the theme icon"

echo "== batch tool"
work="$scratch/batch"
mkdir -p "$work"
printf 'red fox\n' >"$work/a.txt"
printf '{"rules": [{"find": "red", "replace": "蓝"}]}' >"$work/rules.json"
if ! (cd "$work" && "$root/usr/bin/quillmere-batch" --rules rules.json a.txt >/dev/null); then
  fail "quillmere-batch from the scratch root fails"
elif [ "$(cat "$work/aOK.txt")" != $'蓝 fox\r' ]; then
  fail "quillmere-batch wrote $(od -c "$work/aOK.txt" | head -3)"
fi
# A conversion rule, with the system's OpenCC dictionaries.
printf '頭髮\n' >"$work/t.txt"
printf '{"rules": [{"convert": "t2s"}]}' >"$work/t2s.json"
if ! (cd "$work" && "$root/usr/bin/quillmere-batch" --rules t2s.json t.txt >/dev/null); then
  fail "quillmere-batch from the scratch root fails with a conversion rule"
elif [ "$(cat "$work/tOK.txt")" != $'头发\r' ]; then
  fail "quillmere-batch's t2s wrote $(od -c "$work/tOK.txt" | head -3)"
fi

# Starts the menu entry's command from the scratch root in another folder, with the given
# XDG_DATA_HOME (or none), and checks that the window opens with its rule file in
# data_folder, its icon found, nothing in the folder it was started in, and the desktop
# launcher written for the same start.
start_from_menu() {
  local name=$1 xdg=$2 data_folder=$3
  local home="$scratch/$name/home" started_in="$scratch/$name/elsewhere"
  mkdir -p "$home/Desktop" "$started_in"
  local -a command
  read -r -a command <<<"$exec_line"
  local -a environment=(HOME="$home" XDG_CONFIG_HOME="$home/.config"
                        PATH="$root/usr/bin:$PATH")
  if [ -n "$xdg" ]; then environment+=(XDG_DATA_HOME="$xdg"); fi
  (cd "$started_in" && exec env -u XDG_DATA_HOME "${environment[@]}" "${command[@]}" \
     >"$scratch/$name/out" 2>"$scratch/$name/err") &
  window_pid=$!

  local window=""
  for _ in $(seq 1 120); do
    window=$(xdotool search --name '^Quillmere$' 2>/dev/null || true)
    if [ -n "$window" ] && [ -f "$data_folder/txtmd.json" ]; then break; fi
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.5
  done
  [ -n "$window" ] || fail "$name: no window (stderr: $(cat "$scratch/$name/err"))"
  [ -f "$data_folder/txtmd.json" ] || fail "$name: no txtmd.json in $data_folder"
  [ "$(stat -c %a "$data_folder" 2>/dev/null)" = 700 ] || fail "$name: $data_folder is not made for its owner only"
  [ -z "$(ls -A "$started_in")" ] || fail "$name: files in the start folder: $(ls -A "$started_in")"
  if grep -q "Error setting icon" "$scratch/$name/err"; then
    fail "$name: the window icon was not found: $(cat "$scratch/$name/err")"
  fi

  local launcher="$home/Desktop/Quillmere.desktop"
  if [ ! -f "$launcher" ]; then
    fail "$name: no desktop launcher (stdout: $(cat "$scratch/$name/out"))"
  else
    grep -qxF "Exec=\"$root/usr/bin/quillmere\" --in-data-folder" "$launcher" ||
      fail "$name: the launcher starts $(grep '^Exec=' "$launcher")"
    desktop-file-validate "$launcher" || fail "$name: desktop-file-validate rejects the launcher"
  fi

  kill "$window_pid" 2>/dev/null || true
  wait "$window_pid" 2>/dev/null || true
  window_pid=""
}

echo "== window, XDG_DATA_HOME set (a folder not there yet)"
start_from_menu xdg "$scratch/xdg/data home" "$scratch/xdg/data home/quillmere"
echo "== window, XDG_DATA_HOME unset"
start_from_menu default "" "$scratch/default/home/.local/share/quillmere"

if [ "$failures" -ne 0 ]; then
  echo "deb_check.sh: $failures check(s) failed" >&2
  exit 1
fi
echo "deb_check.sh: the package passes"
