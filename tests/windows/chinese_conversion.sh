# Conversion rules under Wine: the runnable folder copied under a user folder with Chinese
# characters (C:\Users\张三\工具\Quillmere) converts with each configuration as the Linux
# opencc tool does, finding opencc\ beside itself. Sourced by `scripts/windows.sh test`
# (after tests/windows/wine_session.sh and hide_linux_drive): uses its $work, pass and fail.

run_chinese_conversion() {
  local folder="$WINEPREFIX/drive_c/users/张三/工具" dir=$work/d/conversion name rc
  if [ ! -f "$work/d/Quillmere/opencc/t2s.json" ]; then
    echo "SKIP  conversion: this build has no OpenCC (QUILLMERE_WINDOWS_OPENCC=1 builds it)"
    return
  fi
  mkdir -p "$folder" "$dir"
  cp -r "$work/d/Quillmere" "$folder/"
  printf '繁體中文的頭髮和後來的幹部，滑鼠、軟體\n简体中文的头发和后来的干部，鼠标、软件\n' >"$dir/in.txt"
  for name in s2t t2s s2tw tw2s s2twp tw2sp s2hk hk2s t2tw t2hk; do
    printf '{"rules": [{"convert": "%s"}]}' "$name" >"$dir/rules_$name.json"
    rm -f "$dir/inOK.txt"
    rc=0
    (cd "$dir" && timeout 120 wine 'C:\users\张三\工具\Quillmere\quillmere-batch.exe' \
      --rules "rules_$name.json" in.txt >"$dir/$name.out" 2>"$dir/$name.err" </dev/null) || rc=$?
    opencc -c "$name.json" -i "$dir/in.txt" | sed 's/$/\r/' >"$dir/$name.expected"
    if [ "$rc" -eq 0 ] && cmp -s "$dir/inOK.txt" "$dir/$name.expected"; then
      pass "conversion: $name from C:\\users\\张三\\工具\\Quillmere converts as the opencc tool"
    else
      fail "conversion: $name (exit $rc): $(head -c 300 "$dir/$name.err") $(head -c 200 "$dir/inOK.txt" 2>/dev/null)"
    fi
  done
}

run_chinese_conversion
