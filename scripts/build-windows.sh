#!/usr/bin/env bash
# Cross-builds orlamo-cli.exe and the core tests for 64-bit Windows (the `windows` preset:
# MinGW-w64, build-windows/), runs the tests under Wine, packs build-windows/orlamo-cli-windows.zip
# (the program, its manual as text, the example library) and checks the package: the zipped
# orlamo-cli.exe compiles the example under Wine into the very bytes the Linux build writes.
# Installs what is missing first. Extra arguments go to cmake (CI passes -DORLAMO_WERROR=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh --windows
build=$root/build-windows

# Wine keeps its settings in a prefix of its own in the build folder, made once (20-60 s).
export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
mkdir -p "$build"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== Making the Wine prefix"
    wine wineboot --init >/dev/null 2>&1
fi

echo "== Cross-building orlamo-cli.exe and core_tests.exe"
cmake --preset windows "$@" >/dev/null
cmake --build --preset windows --parallel "$(nproc)"

echo "== Tests under Wine"
ctest --preset windows --parallel "$(nproc)"

# The Linux orlamo-cli the package is compared with: built here when CI has not built it yet.
linux_cli=$root/build/bin/orlamo-cli
if [ ! -x "$linux_cli" ]; then
    cmake --preset dev >/dev/null
    cmake --build build --target orlamo-cli --parallel "$(nproc)"
fi

echo "== The package"
package=$build/orlamo-cli-windows
rm -rf "$package" "$package.zip"
mkdir -p "$package/examples"
cp "$build/bin/orlamo-cli.exe" "$package/"
# Windows has no man: the manual page as plain text with Windows line ends.
MANWIDTH=80 man -l "$root/docs/orlamo-cli.1" 2>/dev/null | col -bx | sed 's/$/\r/' \
    >"$package/orlamo-cli.txt"
[ -s "$package/orlamo-cli.txt" ] || { echo "the manual could not be made as text" >&2; exit 1; }
cp -r "$root/examples/station.arh" "$root/examples/station.pla" "$root/examples/wave" \
    "$package/examples/"
(cd "$build" && zip -qr -X orlamo-cli-windows.zip orlamo-cli-windows)

echo "== The packed orlamo-cli.exe compiles the example as the Linux build does"
check=$build/package-check
rm -rf "$check"
mkdir -p "$check"
(cd "$check" && unzip -q "$build/orlamo-cli-windows.zip")
(cd "$check/orlamo-cli-windows/examples" &&
    wine ../orlamo-cli.exe compile station.pla -o "$check/windows.wrk")
(cd "$root/examples" && "$linux_cli" compile station.pla -o "$check/linux.wrk")
if ! cmp "$check/windows.wrk" "$check/linux.wrk"; then
    echo "The work file compiled under Wine differs from the Linux one" >&2
    exit 1
fi
echo "Same work file, $(stat -c %s "$check/linux.wrk") bytes: $build/orlamo-cli-windows.zip"
