#!/usr/bin/env bash
# Sets up the machine, builds the window program of the release preset (nothing else) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh gui
cmake --preset release
cmake --build --preset release --target quillmere
# --in-data-folder: the same folder for the rule files as the menu entry and the desktop
# launcher ($XDG_DATA_HOME/quillmere, by default ~/.local/share/quillmere).
exec build/release/quillmere --in-data-folder
