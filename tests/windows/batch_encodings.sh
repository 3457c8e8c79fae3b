# quillmere-batch.exe from the zip on the encoding fixtures (tests/engine/fixtures/encodings,
# made by iconv), with the Linux drive hidden: each chosen encoding reads its fixture as the
# UTF-8 reference iconv made it from, and the copy in the source's own encoding is the
# fixture's bytes again, so the Windows program reads and writes these sets as Linux does.
# Sourced by `scripts/windows.sh test` (after tests/windows/wine_session.sh): uses its
# $work, $root, pass and fail.

run_batch_encodings() {
  local dir=$work/d/encodings fixtures=$root/tests/engine/fixtures/encodings
  local entry name encoding rc expected
  mkdir -p "$dir"
  cp "$fixtures"/*.txt "$dir"/
  printf '%s' '{"rules": [{"find": "〔不会出现〕", "replace": "〔也不会〕"}]}' >"$dir/r.json"
  for entry in gbk:gbk gb18030:gb18030 big5:big5 shift_jis:shift_jis euc_jp:euc-jp \
    euc_kr:euc-kr windows_1252:windows-1252 utf16le_nobom:utf-16le utf16be_nobom:utf-16be; do
    name=${entry%%:*} encoding=${entry#*:}
    rc=0
    (cd "$dir" && timeout 60 wine 'D:\Quillmere\quillmere-batch.exe' --rules r.json \
      --encoding "$encoding" "$name.txt" >"$dir/$name.out" 2>&1 </dev/null) || rc=$?
    if [ "$rc" -eq 0 ] && cmp -s "$dir/${name}OK.txt" <(sed 's/$/\r/' "$fixtures/$name.utf8"); then
      pass "batch encodings: $name.txt read as $encoding gives iconv's text"
    else
      fail "batch encodings: $name.txt as $encoding (exit $rc): $(head -c 200 "$dir/$name.out")"
    fi
    rc=0
    (cd "$dir" && timeout 60 wine 'D:\Quillmere\quillmere-batch.exe' --rules r.json \
      --encoding "$encoding" --output-encoding source --line-breaks source "$name.txt" \
      >"$dir/$name.out" 2>&1 </dev/null) || rc=$?
    expected=$dir/$name.expected
    case $encoding in  # UTF-16 copies begin with a mark
      utf-16le) printf '\377\376' >"$expected" ;;
      utf-16be) printf '\376\377' >"$expected" ;;
      *) : >"$expected" ;;
    esac
    cat "$dir/$name.txt" >>"$expected"
    if [ "$rc" -eq 0 ] && cmp -s "$dir/${name}OK.txt" "$expected"; then
      pass "batch encodings: $name.txt written back as $encoding gives its own bytes"
    else
      fail "batch encodings: $name.txt back as $encoding (exit $rc): $(head -c 200 "$dir/$name.out")"
    fi
  done
  # The read order's mends, and a character GBK cannot hold.
  rc=0
  (cd "$dir" && timeout 60 wine 'D:\Quillmere\quillmere-batch.exe' --rules r.json --dry-run \
    gb18030.txt utf16le_nobom.txt utf16be_nobom.txt >"$dir/order.out" 2>&1 </dev/null) || rc=$?
  printf '%s\n' '预览: gb18030.txt, 编码: GB18030, 替换: 0' \
    '预览: utf16le_nobom.txt, 编码: UTF-16LE, 替换: 0' \
    '预览: utf16be_nobom.txt, 编码: UTF-16BE, 替换: 0' >"$dir/order.expected"
  if [ "$rc" -eq 0 ] && cmp -s <(tr -d '\r' <"$dir/order.out") "$dir/order.expected"; then
    pass "batch encodings: the read order reads GB18030 and UTF-16 without a mark"
  else
    fail "batch encodings: the read order (exit $rc): $(head -c 300 "$dir/order.out")"
  fi
  printf '第一行\r\n第二行 \360\237\230\200\r\n' >"$dir/emoji.txt"
  rc=0
  (cd "$dir" && timeout 60 wine 'D:\Quillmere\quillmere-batch.exe' --rules r.json \
    --output-encoding gbk emoji.txt >"$dir/emoji.out" 2>&1 </dev/null) || rc=$?
  if [ "$rc" -eq 1 ] && [ ! -e "$dir/emojiOK.txt" ] &&
    grep -qxF '处理文件时出错: emoji.txt, 错误: 第 2 行的「😀」无法用 GBK 表示' \
      <(tr -d '\r' <"$dir/emoji.out"); then
    pass "batch encodings: a character GBK cannot hold fails the file and writes nothing"
  else
    fail "batch encodings: the character GBK cannot hold (exit $rc): $(head -c 300 "$dir/emoji.out")"
  fi
}

run_batch_encodings
