#!/usr/bin/env bash
# Sets up the machine, builds the release preset and starts Quillmere.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh gui
cmake --preset release
cmake --build --preset release
exec build/release/quillmere "$@"
