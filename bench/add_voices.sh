#!/usr/bin/env bash
# Times adding a folder of COUNT short waves (default 1,000) to a bin with `orlamo-cli add`
# (every header inspected, every wave copied into the wave folder and on disk before the archive
# names it) against `cp` of the same files followed by `sync` (the same durability), side by side
# in one run, and prints the ratio. Target: at most 1.5 times cp + sync.
#
# Usage: bench/add_voices.sh [COUNT]   (RUNS=N for another odd number of runs than 7)
# Each side runs RUNS times into a fresh folder, the two sides taking turns; the median counts.
# Caches cannot be dropped here, so the sources are read from the page cache by both. TMPDIR
# picks the file system; a freshly made one (a loop-mounted ext4 image) gives the steadiest figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${ORLAMO_CLI:-$root/build/bin/orlamo-cli}
count=${1:-1000}
[ -x "$cli" ] || { echo "add_voices.sh: $cli is not built (run scripts/build.sh)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orlamo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# COUNT mono 16-bit 16 kHz waves of about half a second each.
python3 - "$work/in" "$count" <<'PY'
import os, struct, sys
folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder)
for n in range(count):
    size = 16000 + 2 * (n % 500)
    with open(os.path.join(folder, "prompt-%04d.wav" % n), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + size) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 1, 16000, 32000, 2, 16) +
                b"data" + struct.pack("<I", size) + os.urandom(size))
PY
echo "Folder: $count waves, $(du -sb "$work/in" | cut -f1) bytes"

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }'
}

# Every run writes into a folder of its own, and nothing is deleted until the end: a folder of
# files deleted just before would make the file system's search for free inodes part of the time.
add() {
    local out=$work/add-$1
    mkdir -p "$out"
    printf '[Version]\r\nVersionInfo=V1.01 Build 02022010 \r\n[Class]\r\nTotalClass=0\r\nArchiveName=Bench\r\n' >"$out/bench.arh"
    sync
    seconds "$cli" add "$out/bench.arh" --bin Prompts --wave-folder "$out/Wave" "$work/in"
}

copy() {
    local out=$work/cp-$1
    mkdir -p "$out/Wave"
    sync
    seconds sh -c 'cp "$1"/*.wav "$2" && sync' sh "$work/in" "$out/Wave"
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

adds=() copies=()
for ((run = 0; run < ${RUNS:-7}; run++)); do
    copies+=("$(copy "$run")")
    adds+=("$(add "$run")")
done
a=$(median "${adds[@]}")
c=$(median "${copies[@]}")
echo "orlamo-cli add: ${a} s (runs: ${adds[*]})"
echo "cp + sync:      ${c} s (runs: ${copies[*]})"
awk -v a="$a" -v c="$c" 'BEGIN { printf "ratio: %.2f (target <= 1.5)\n", a / c }'
