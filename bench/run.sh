#!/usr/bin/env bash
# Builds the release preset and times quillmere-batch against its peers (OpenCC's opencc
# tool for a t2s conversion rule among them), then with very many rules (bench/many_rules.py).
# usage: bench/run.sh [--runs N] [--mb MB] [--keep]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh bench
cmake --preset release >/dev/null
cmake --build --preset release --target quillmere-batch window_run_bench
python3 bench/run_bench.py "$@"
exec python3 bench/many_rules.py "$@"
