#!/usr/bin/env bash
# Configures and builds a preset of CMakePresets.json: ORLAMO_PRESET (default dev) into its own
# build folder, or into ORLAMO_BUILD_DIR when that is set. Extra arguments go to cmake.
#   scripts/build.sh -DCMAKE_BUILD_TYPE=Release
#   ORLAMO_PRESET=asan scripts/build.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${ORLAMO_PRESET:-dev}
if [ -n "${ORLAMO_BUILD_DIR:-}" ]; then
    build_dir=$(realpath -m "$ORLAMO_BUILD_DIR")
    cmake -S "$root" --preset "$preset" -B "$build_dir" "$@" >/dev/null
    cmake --build "$build_dir" --parallel "$(nproc)"
else
    cmake -S "$root" --preset "$preset" "$@" >/dev/null
    (cd "$root" && cmake --build --preset "$preset" --parallel "$(nproc)")
fi
