#!/usr/bin/env bash
# Builds the Debian package in a fresh Debian 12 (bookworm) made by debootstrap, the way a new
# machine would: only the minimal base system, then scripts/build-deb.sh, which installs what it
# needs itself. A tool the scripts forget to install fails here even when the machine running
# this has it. Needs root. The package lands in build-deb-chroot/; the chroot is removed at the
# end (ORLAMO_KEEP_CHROOT=1 keeps it and prints where it is).
#   ORLAMO_DEBIAN_MIRROR   the Debian mirror (default: the one this machine's apt uses)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The mirror this machine's own apt is set up with, so the chroot reaches what the host reaches.
host_mirror() {
    local uri
    uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/) { print $i; exit } }')
    [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $2 !~ /security/ { print $2; exit }' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null)
    echo "$uri"
}
mirror=${ORLAMO_DEBIAN_MIRROR:-$(host_mirror)}
if [ -z "$mirror" ]; then
    echo "build-deb-chroot.sh: no Debian mirror in apt's sources; set ORLAMO_DEBIAN_MIRROR" >&2
    exit 1
fi
suite=bookworm
out_dir=$root/build-deb-chroot

if [ "$(id -u)" -ne 0 ]; then
    echo "build-deb-chroot.sh: debootstrap and chroot need root" >&2
    exit 1
fi
command -v debootstrap >/dev/null || "$root/scripts/install-deps.sh"

chroot_dir=$(mktemp -d "${TMPDIR:-/var/tmp}/orlamo-chroot.XXXXXX")
cleanup() {
    if mountpoint -q "$chroot_dir/proc"; then
        umount "$chroot_dir/proc"
    fi
    if [ "${ORLAMO_KEEP_CHROOT:-0}" = 1 ]; then
        echo "build-deb-chroot.sh: the chroot is kept in $chroot_dir"
    else
        rm -rf --one-file-system "$chroot_dir"
    fi
}
trap cleanup EXIT

echo "-- debootstrap $suite from $mirror"
start=$SECONDS
debootstrap --variant=minbase "$suite" "$chroot_dir" "$mirror" >"$chroot_dir.debootstrap.log" 2>&1 ||
    { cat "$chroot_dir.debootstrap.log" >&2; rm -f "$chroot_dir.debootstrap.log"; exit 1; }
rm -f "$chroot_dir.debootstrap.log"
# The sources a fresh installation has: the release, its updates and its security fixes.
security=${mirror%/debian}/debian-security
cat >"$chroot_dir/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
# The chroot is thrown away at the end: dpkg need not wait for every file to reach the disk.
echo force-unsafe-io >"$chroot_dir/etc/dpkg/dpkg.cfg.d/orlamo-unsafe-io"
echo "   $((SECONDS - start)) s"

# The sources as they stand in the work tree, committed or not, without build folders.
mkdir "$chroot_dir/src"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -xf - -C "$chroot_dir/src"

mount -t proc proc "$chroot_dir/proc"
echo "-- scripts/build-deb.sh in the chroot (its output in build-deb-chroot/build.log)"
mkdir -p "$out_dir"
start=$SECONDS
chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive /bin/bash -c 'cd /src && scripts/build-deb.sh' \
    >"$out_dir/build.log" 2>&1 || { tail -n 60 "$out_dir/build.log" >&2; exit 1; }
echo "   $((SECONDS - start)) s"

rm -f "$out_dir"/orlamo_*.deb
cp "$chroot_dir"/src/build-deb/orlamo_*.deb "$out_dir/"
ls "$out_dir"/orlamo_*.deb
