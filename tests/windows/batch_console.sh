# quillmere-batch.exe redirected and on Wine's console (with tests/windows/console_check.c), and
# its doubt about a file read as GBK.
# Sourced by `scripts/windows.sh test` (after tests/windows/wine_session.sh): uses its
# $work, pass and fail.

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
  # The doubt about a GBK read, from the unpacked program: Korean prose (EUC-KR, read as
  # GBK) gets its doubt line after its dry-run line, Chinese prose none; the status is 0.
  local doubt_fixtures=$root/tests/engine/fixtures/encoding_doubt
  cp "$doubt_fixtures/ko.euc_kr" "$dir/ko.txt"
  cp "$doubt_fixtures/zh_CN.gbk" "$dir/zh.txt"
  printf '{"rules": []}' >"$dir/empty.json"
  rc=0
  (cd "$dir" && timeout 60 wine 'D:\Quillmere\quillmere-batch.exe' --dry-run --rules empty.json \
    ko.txt zh.txt >"$dir/doubt.out" 2>"$dir/doubt.err" </dev/null) || rc=$?
  if [ "$rc" -eq 0 ] && [ "$(tr -d '\r' <"$dir/doubt.out")" = "预览: ko.txt, 编码: GBK, 替换: 0
编码存疑: ko.txt, 已按 GBK 读取, 可能是 EUC-KR
预览: zh.txt, 编码: GBK, 替换: 0" ]; then
    pass "batch console: a Korean file read as GBK is doubted as EUC-KR, Chinese prose is not"
  else
    fail "batch console: the doubt (exit $rc) gave: $(head -c 400 "$dir/doubt.out") $(head -c 200 "$dir/doubt.err")"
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

run_batch_console
