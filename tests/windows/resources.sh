# The resources of Quillmere.exe and quillmere-batch.exe in the runnable folder unpacked from
# the zip: icon, version information and manifest. Sourced by `scripts/windows.sh test`
# (after tests/windows/wine_session.sh): uses its $work, $root, pass and fail.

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

run_resource_checks
