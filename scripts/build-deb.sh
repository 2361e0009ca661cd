#!/usr/bin/env bash
# Builds the Debian package: the deb preset (a Release build of the programs alone) in its own
# folder (default: build-deb, or ORLAMO_BUILD_DIR), then `cpack -G DEB` there. Prints the
# package's path last. Extra arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${ORLAMO_BUILD_DIR:-$root/build-deb}")
ORLAMO_PRESET=deb ORLAMO_BUILD_DIR=$build_dir "$root/scripts/build.sh" "$@"
rm -f "$build_dir"/orlamo_*.deb
(cd "$build_dir" && cpack -G DEB >cpack.log) || { cat "$build_dir/cpack.log" >&2; exit 1; }
ls "$build_dir"/orlamo_*.deb
