#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Exits non-zero on any failure.
# ORLAMO_PRESET (dev or asan), ORLAMO_BUILD_DIR and extra cmake arguments select another build
# (CI uses them for warnings as errors and for the sanitizers).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
preset=${ORLAMO_PRESET:-dev}
"$root/scripts/install-deps.sh"
ORLAMO_PRESET=$preset "$root/scripts/build.sh" "$@"
if [ -n "${ORLAMO_BUILD_DIR:-}" ]; then
    # A test preset always runs in its own folder: elsewhere, the same settings by hand.
    cd "$ORLAMO_BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
else
    cd "$root"
    ctest --preset "$preset" --parallel "$(nproc)"
fi
