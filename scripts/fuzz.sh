#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang with libFuzzer, ASan and UBSan) and runs
# each for SECONDS (default 20), starting from its seed corpus in tests/fuzz/<target>/.
# Each run works in a folder of its own under a temporary folder: the corpus is copied
# there, and new inputs, crash inputs and the scratch files of the targets stay there, so
# nothing in the repository or the home folder is written. The temporary folder goes when
# every target passes; when one fails it is kept and named, with the crash input in hex.
#
# usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

bash scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

root=$PWD
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=()
for corpus in tests/fuzz/*/; do
  name=$(basename "$corpus")
  fuzzer=$root/build/fuzz/fuzzers/fuzz_$name
  if [ ! -x "$fuzzer" ]; then
    echo "fuzz: $name: FAILED (no fuzz target fuzz_$name was built)"
    failed+=("$name")
    continue
  fi
  run=$work/$name
  mkdir -p "$run/corpus" "$run/tmp"
  cp "$corpus"* "$run/corpus/"
  if (cd "$run" && TMPDIR="$run/tmp" HOME="$run" "$fuzzer" -max_total_time="$seconds" \
        -max_len=8192 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$run/" corpus \
        >"$run/log" 2>&1); then
    runs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$run/log" | tail -1 | cut -d' ' -f2 || true)
    echo "fuzz: $name: ok, ${runs:-?} inputs in ${seconds}s, corpus $(ls "$run/corpus" | wc -l) inputs"
  else
    echo "fuzz: $name: FAILED"
    grep -E 'property broken|ERROR|SUMMARY|runtime error' "$run/log" | head -5 | sed 's/^/    /' || true
    for crash in "$run"/crash-* "$run"/leak-* "$run"/timeout-* "$run"/oom-*; do
      [ -e "$crash" ] || continue
      echo "    input $(basename "$crash"): $(od -An -v -tx1 "$crash" | tr -d ' \n' | head -c 2000)"
    done
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  trap - EXIT
  echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}; logs and inputs kept in $work"
  exit 1
fi
echo "fuzz: every target passed"
