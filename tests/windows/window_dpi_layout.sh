# The window under Wine at 96, 120 and 144 DPI. Sourced by `scripts/windows.sh test` once its
# Wine prefix and display are up: uses its $work, $bundle, pass and fail.
#
# Wine 8 takes the resolution from HKCU\Control Panel\Desktop\LogPixels, which comes
# before HKEY_CURRENT_CONFIG\Software\Fonts\LogPixels, when a process starts (and treats
# every program as DPI-aware). At each resolution Quillmere.exe prints its layout report
# (QUILLMERE_LAYOUT_REPORT) and ends; the report must show the window and every place
# scaled by DPI / 96, every text no wider (and no taller) than its widget, and no two
# widgets overlapping. At 96 and 144 DPI a screenshot of the running window goes to
# $QUILLMERE_DPI_SHOTS (default build/windows/dpi-shots).

# The faults in a layout report (see src/app/window/layout_measures.h) at $1 DPI, one a line; the
# places are checked against the widget table's, read from src/app/window/widget_table.cpp.
dpi_layout_faults() {
  local dpi=$1 report=$2
  local table
  table=$(sed -n 's/^ *{[a-z_]*, "\(tk_[a-z_0-9]*\)", [a-z_]*, {\([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)}.*/\1 \2 \3 \4 \5/p' \
    "$root/src/app/window/widget_table.cpp")
  [ "$(wc -l <<<"$table")" -ge 20 ] || { echo "no widget table in src/app/window/widget_table.cpp"; return; }
  tr -d '\r' <"$report" | awk -v dpi="$dpi" -v table="$table" '
    # The 96-DPI coordinate at dpi, rounded to the nearest pixel, halves up.
    function s(v) { return int((v * dpi + 48) / 96) }
    BEGIN {
      rows = split(table, lines, "\n")
      for (i = 1; i <= rows; i++) {
        split(lines[i], f, " ")
        x[f[1]] = s(f[2]); y[f[1]] = s(f[3])
        w[f[1]] = s(f[2] + f[4]) - s(f[2]); h[f[1]] = s(f[3] + f[5]) - s(f[3])
      }
    }
    $1 == "window" {
      seen_window = 1
      if ($2 != dpi) print "the program saw " $2 " DPI"
      if ($3 != s(800) || $4 != s(600)) print "window " $3 "x" $4 ", not " s(800) "x" s(600)
      W = $3; H = $4
      next
    }
    NF == 7 {
      id = $1; n++
      ids[n] = id; X[n] = $2; Y[n] = $3; WD[n] = $4; HT[n] = $5
      if (!(id in x)) { print id ": not in the widget table"; next }
      if ($2 != x[id] || $3 != y[id] || $4 != w[id] || $5 != h[id])
        print id ": at " $2 "," $3 " " $4 "x" $5 ", not " x[id] "," y[id] " " w[id] "x" h[id]
      if ($6 > $4) print id ": text " $6 " wide in " $4
      if ($7 > $5) print id ": text " $7 " high in " $5
      if ($2 < 0 || $3 < 0 || $2 + $4 > W || $3 + $5 > H) print id ": outside the window"
      next
    }
    { print "unexpected line: " $0 }
    END {
      if (!seen_window) print "no window line"
      if (n != rows) print n " widgets reported, the table has " rows
      for (i = 1; i <= n; i++)
        for (j = i + 1; j <= n; j++)
          if (X[i] < X[j] + WD[j] && X[j] < X[i] + WD[i] && Y[i] < Y[j] + HT[j] && Y[j] < Y[i] + HT[i])
            print ids[i] " and " ids[j] " overlap"
    }'
}

run_window_dpi_layout() {
  local exe=$bundle/Quillmere.exe
  [ -f "$exe" ] || return 0
  local shots=${QUILLMERE_DPI_SHOTS:-$out/dpi-shots} dpi dir rc faults
  mkdir -p "$shots"
  for dpi in 96 120 144; do
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    timeout 120 wineserver -w || true
    dir=$work/d/dpi-$dpi
    mkdir -p "$dir"
    rc=0
    (cd "$dir" && QUILLMERE_LAYOUT_REPORT=1 timeout 180 wine 'D:\Quillmere\Quillmere.exe' \
      >"$work/dpi-$dpi.out" 2>"$work/dpi-$dpi.err") || rc=$?
    # The report follows the start-up's console lines.
    sed -n '/^window /,$p' "$work/dpi-$dpi.out" >"$work/dpi-$dpi.report"
    faults=$(dpi_layout_faults "$dpi" "$work/dpi-$dpi.report")
    if [ "$rc" -ne 0 ] || [ -s "$work/dpi-$dpi.err" ]; then
      fail "dpi $dpi: exit status $rc; stderr: $(head -c 400 "$work/dpi-$dpi.err")"
    elif [ -n "$faults" ]; then
      fail "dpi $dpi: $(head -n 12 <<<"$faults" | tr '\n' ';')"
    else
      pass "dpi $dpi: window and places scaled by $dpi/96, every text fits, no widgets overlap"
    fi
    case $dpi in 96 | 144) dpi_screenshot "$dpi" "$shots/wine-$dpi.png" ;; esac
  done
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  timeout 120 wineserver -w || true
}

# The running window at the resolution set, as it looks on the display: $2, a PNG.
dpi_screenshot() {
  local dpi=$1 file=$2 pid
  dir=$work/d/dpi-shot-$dpi
  mkdir -p "$dir"
  (cd "$dir" && exec timeout 180 wine 'D:\Quillmere\Quillmere.exe' >/dev/null 2>&1) &
  pid=$!
  if [ -n "$(visible_window)" ]; then
    sleep 2  # drawn
    import -window root "$file" 2>/dev/null || true
  fi
  timeout 60 wine 'D:\tools\close_window.exe' Quillmere 30 >/dev/null 2>&1 || true
  wait $pid || true
  if [ -s "$file" ]; then
    echo "dpi $dpi: screenshot in $file"
  else
    fail "dpi $dpi: no screenshot of the window"
  fi
}

run_window_dpi_layout
