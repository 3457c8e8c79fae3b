#!/usr/bin/env bash
# Sets up the machine, builds the window program of the release preset (nothing else) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh gui
cmake --preset release
cmake --build --preset release --target quillmere
exec build/release/quillmere "$@"
