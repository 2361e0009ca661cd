#!/usr/bin/env bash
# Installs the Debian packages Orlamo needs to build, test and run, when any is missing.
#   scripts/install-deps.sh            everything the README's commands and CI need
#   scripts/install-deps.sh --package  only what scripts/build-deb.sh needs to build the package
#   scripts/install-deps.sh --windows  what scripts/build-windows.sh needs: the cross compiler,
#                                      GoogleTest's sources, Wine, and the Linux build it compares
set -euo pipefail

# The Release build and `cpack -G DEB`: dpkg-shlibdeps (dpkg-dev) names the libraries the
# programs link, and CPack runs `file` on every installed file to find them.
package_build=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev qt6-multimedia-dev
    libsndfile1-dev libsamplerate0-dev libebur128-dev
    libespeak-ng-dev espeak-ng-data
    dpkg-dev file
)
# The tests, the examples and CI: xdg-mime with `mimetype` and gio name the file types in the
# install test, lintian checks the package, debootstrap gives CI a clean Debian to build it in.
tests_and_ci=(
    googletest libgtest-dev libbenchmark-dev
    sox espeak-ng python3 ffmpeg
    xvfb xauth
    desktop-file-utils shared-mime-info libglib2.0-bin groff-base
    xdg-utils libfile-mimeinfo-perl
    lintian debootstrap
)

# The Windows cross-build and its tests under Wine: MinGW-w64 with POSIX threads, GoogleTest's
# sources (built with the cross compiler), Debian's 64-bit Wine and the `wine` starter, zip, and
# man with col for the manual as text. The real-world wave tests use the tools above.
windows=(
    cmake ninja-build g++ pkg-config libsndfile1-dev libsamplerate0-dev libebur128-dev
    g++-mingw-w64-x86-64-posix googletest wine64 wine zip unzip man-db bsdextrautils groff-base
    sox espeak-ng python3 ffmpeg
)

case "${1:-}" in
"") packages=("${package_build[@]}" "${tests_and_ci[@]}") ;;
--package) packages=("${package_build[@]}") ;;
--windows) packages=("${windows[@]}") ;;
*)
    echo "Usage: $0 [--package|--windows]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
else
    echo "Missing packages (${missing[*]}) and no root rights to install them." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
