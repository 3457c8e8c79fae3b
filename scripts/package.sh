#!/usr/bin/env bash
# Builds the Debian package from the release preset into build/release/deb/
# (quillmere_<version>_<arch>.deb). With "check", tests it afterwards
# (tests/package/deb_check.sh: lintian, the files unpacked into a scratch root, the menu
# entry, the unpacked programs started under Xvfb with a temporary home folder).
#
# usage: scripts/package.sh [check]
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  ""|check) ;;
  *) echo "usage: scripts/package.sh [check]" >&2; exit 2 ;;
esac
bash scripts/setup.sh package
cmake --preset release
# What the package holds, not the test programs: cpack installs, it does not build.
cmake --build --preset release --target quillmere quillmere-batch quillmere_package_files
out=build/release/deb
rm -rf "$out"
cpack --config build/release/CPackConfig.cmake -G DEB -B "$out"
debs=("$out"/quillmere_*.deb)
echo "package.sh: ${debs[0]}"
if [ "${1:-}" = check ]; then
  bash tests/package/deb_check.sh "${debs[0]}"
fi
