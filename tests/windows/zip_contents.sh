# What the zip holds, and nothing more. Sourced by `scripts/windows.sh test` (after
# tests/windows/wine_session.sh): uses its package_file, pass and fail.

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
  # A build with OpenCC ships its configurations and dictionaries in opencc\.
  if grep -qxF "$top/opencc/t2s.json" <<<"$entries"; then
    for entry in opencc/s2t.json opencc/t2hk.json opencc/TSPhrases.ocd2 opencc/STCharacters.ocd2; do
      grep -qxF "$top/$entry" <<<"$entries" || missing+=" $entry"
    done
  fi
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

run_zip_checks
