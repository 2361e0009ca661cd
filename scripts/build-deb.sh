#!/usr/bin/env bash
# Builds the Debian package: installs what the build needs when it is missing, builds the deb preset
# (a Release build of the programs alone) in its own folder (default: build-deb, or
# ORLAMO_BUILD_DIR), then runs `cpack -G DEB` there. Prints the package's path last.
# Extra arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${ORLAMO_BUILD_DIR:-$root/build-deb}")
"$root/scripts/install-deps.sh" --package
# Debian's hardening flags: stack protector, checked C library calls, read-only relocations
# bound at start. Without -g: the package is stripped.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { (cd "$root" && dpkg-buildflags --get "$1"); }
cxx_flags=" $(flags CPPFLAGS) $(flags CXXFLAGS) "
cxx_flags=${cxx_flags// -g / }
ORLAMO_PRESET=deb ORLAMO_BUILD_DIR=$build_dir "$root/scripts/build.sh" \
    -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" "$@"
rm -f "$build_dir"/orlamo_*.deb
(cd "$build_dir" && cpack -G DEB >cpack.log) || { cat "$build_dir/cpack.log" >&2; exit 1; }
ls "$build_dir"/orlamo_*.deb
