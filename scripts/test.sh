#!/usr/bin/env bash
# Sets up the machine, builds the sanitizer preset and runs every test.
# The window tests need an X display: without one, a private Xvfb is started.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
cmake --preset dev -DQUILLMERE_WERROR=ON
cmake --build --preset dev
if [ -n "${DISPLAY:-}" ]; then
  ctest --preset dev -j 2
else
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" ctest --preset dev -j 2
fi
