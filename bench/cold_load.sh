#!/usr/bin/env bash
# Times reading the headers of many short waves from a cold page cache, side by side in one run:
# `orlamo-cli list` of an archive of them, `soxi` over the same files, and the bundled floor
# program (bench/header_floor.c: open, fstat, pread, close) on 1 and on 64 threads. Warm, it
# also sets `orlamo-cli inspect` against the one-thread floor, and both against an older
# orlamo-cli when one is given. The page cache is dropped before every cold run when the script
# may write /proc/sys/vm/drop_caches (as root); otherwise it says so and measures warm only.
# Prints each time (best of the runs) and the ratios. Builds only the floor program (with cc).
#
# Usage: bench/cold_load.sh [--cli PATH] [--baseline-cli PATH] [--runs N] [COUNT]
#   COUNT           wave files and voices (default 20000)
#   --cli           the orlamo-cli binary (default $ORLAMO_CLI, else build/bin/orlamo-cli)
#   --baseline-cli  an older orlamo-cli whose warm list and inspect times are shown beside ours
#   --runs          timed runs per measurement; the best is kept (default 3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${ORLAMO_CLI:-$root/build/bin/orlamo-cli}
baseline=
count=20000
runs=3

usage() { sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
    case $1 in
    --cli) cli=${2:?--cli needs a path}; shift 2 ;;
    --baseline-cli) baseline=${2:?--baseline-cli needs a path}; shift 2 ;;
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    -*) echo "cold_load: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) count=$1; shift ;;
    esac
done
for number in "$count" "$runs"; do
    case $number in '' | *[!0-9]* | 0) echo "cold_load: COUNT and --runs take a number above 0" >&2; exit 2 ;; esac
done
for tool in sox soxi python3 cc; do
    command -v "$tool" >/dev/null || { echo "cold_load: $tool is missing" >&2; exit 2; }
done
[ -x "$cli" ] || { echo "cold_load: no orlamo-cli at $cli (build it, or pass --cli)" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/orlamo-cold.XXXXXX")
trap 'rm -rf "$dir"' EXIT

floor=$dir/header_floor
cc -O2 -pthread -o "$floor" "$root/bench/header_floor.c"

# Six short mono tones, one per kind of accepted format, copied COUNT times (each voice a file of
# its own), and an archive of one bin that holds them all.
formats=("-r 8000 -b 8 -e unsigned-integer" "-r 8000 -b 16" "-r 11025 -b 16" "-r 16000 -b 16"
    "-r 22050 -b 16" "-r 44100 -b 16")
mkdir "$dir/base" "$dir/waves"
for i in "${!formats[@]}"; do
    # shellcheck disable=SC2086
    sox -V1 -n ${formats[$i]} -c 1 "$dir/base/$i.wav" synth 0.2 sine 440
done
python3 - "$dir" "$count" <<'PY'
import shutil, sys
root, count = sys.argv[1], int(sys.argv[2])
with open(f"{root}/list.txt", "w") as paths, open(f"{root}/cold.arh", "w") as arh:
    arh.write("[Version]\nVersionInfo=V1.01 Build 02022010 \n[Class]\nTotalClass=1\n"
              "ArchiveName=Cold\n1.Name=Voices\n[~Voices]\n")
    for i in range(count):
        name = f"voice {i:06d}.wav"
        shutil.copyfile(f"{root}/base/{i % 6}.wav", f"{root}/waves/{name}")
        paths.write(f"{root}/waves/{name}\n")
        arh.write(f"{i + 1}.FileName={name}\n{i + 1}.Filepath=waves/\n"
                  f"{i + 1}.VoiceName=Voice {i}\n{i + 1}.Descripition=\n")
PY
mapfile -t files <"$dir/list.txt"
sync

cold=0
if [ -w /proc/sys/vm/drop_caches ] && (echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
    cold=1
fi
drop_caches() { sync; echo 3 >/proc/sys/vm/drop_caches; }

# Best wall time in microseconds of `runs` runs of the command, output discarded; with "cold"
# first, the page cache is dropped before each run, else one untimed run warms it.
best_time() {
    local mode=$1 best=0 start end elapsed
    shift
    [ "$mode" = warm ] && "$@" >/dev/null
    for ((run = 0; run < runs; run++)); do
        [ "$mode" = cold ] && drop_caches
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        elapsed=$(((end - start) / 1000))
        if [ "$best" -eq 0 ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
    done
    echo "$best"
}

line() { # name, microseconds
    awk -v name="$1" -v t="$2" -v n="$count" 'BEGIN {
        printf "  %-28s %9.1f ms  %6.2f us/file\n", name, t / 1000, t / n }'
}
ratio() { # text, numerator, denominator, target text
    awk -v text="$1" -v a="$2" -v b="$3" -v target="$4" 'BEGIN {
        printf "  %-44s %6.2f   (%s)\n", text, a / b, target }'
}

"$cli" list "$dir/cold.arh" >"$dir/list.out"
[ "$(grep -c ', ok$' "$dir/list.out")" -eq "$count" ] || { echo "cold_load: orlamo-cli list did not read every voice" >&2; exit 1; }

if [ "$cold" -eq 1 ]; then
    echo "Cold page cache (dropped before every run), $count voices, best of $runs runs:"
    list_cold=$(best_time cold "$cli" list "$dir/cold.arh")
    soxi_cold=$(best_time cold soxi "${files[@]}")
    floor1_cold=$(best_time cold "$floor" 1 "$dir/list.txt")
    floor64_cold=$(best_time cold "$floor" 64 "$dir/list.txt")
    line "orlamo-cli list" "$list_cold"
    line "soxi" "$soxi_cold"
    line "floor, 1 thread" "$floor1_cold"
    line "floor, 64 threads" "$floor64_cold"
    ratio "list / 64-thread floor" "$list_cold" "$floor64_cold" "target at most 1.5"
    ratio "soxi / list" "$soxi_cold" "$list_cold" "target at least 5"
else
    echo "Cannot drop the page cache (not root): measured warm only."
fi

echo "Warm page cache, $count voices, best of $runs runs:"
list_warm=$(best_time warm "$cli" list "$dir/cold.arh")
inspect_warm=$(best_time warm "$cli" inspect "${files[@]}")
soxi_warm=$(best_time warm soxi "${files[@]}")
floor1_warm=$(best_time warm "$floor" 1 "$dir/list.txt")
floor64_warm=$(best_time warm "$floor" 64 "$dir/list.txt")
line "orlamo-cli list" "$list_warm"
line "orlamo-cli inspect" "$inspect_warm"
line "soxi" "$soxi_warm"
line "floor, 1 thread" "$floor1_warm"
line "floor, 64 threads" "$floor64_warm"
ratio "inspect / 1-thread floor" "$inspect_warm" "$floor1_warm" "target at most 1.3"
ratio "soxi / list" "$soxi_warm" "$list_warm" "for comparison"
if [ -n "$baseline" ]; then
    base_warm=$(best_time warm "$baseline" list "$dir/cold.arh")
    base_inspect=$(best_time warm "$baseline" inspect "${files[@]}")
    line "older orlamo-cli list" "$base_warm"
    line "older orlamo-cli inspect" "$base_inspect"
    ratio "list / older list" "$list_warm" "$base_warm" "target at most 1"
    ratio "older inspect / 1-thread floor" "$base_inspect" "$floor1_warm" "for comparison"
fi
