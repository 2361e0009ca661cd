#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a desktop needs of it: the programs, the
# menu entry (validated), the icon in every size, the manual pages, and the three file types as
# xdg-mime names them (by name, and playlists and work files by their content alone).
# Usage: install_test.sh BUILD_DIR WITH_GUI(0|1) VERSION SOURCE_DIR. Exits 77 (skip) when a tool
# is missing.
set -euo pipefail
build_dir=$1
with_gui=$2
version=$3
source_dir=$4

for tool in desktop-file-validate update-mime-database gio groff gzip xdg-mime mimetype; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool not found (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_file() { [ -f "$prefix/$1" ] || fail "not installed: $1"; }

cmake --install "$build_dir" --prefix "$prefix" >"$scratch/install.log"

# Programs, and only them: libraries, tests and benchmarks stay in the build.
expect_file bin/orlamo-cli
[ -x "$prefix/bin/orlamo-cli" ] || fail "bin/orlamo-cli is not executable"
"$prefix/bin/orlamo-cli" --version | grep -qxF "orlamo-cli $version" ||
    fail "installed orlamo-cli --version does not print 'orlamo-cli $version'"
stray=$(cd "$prefix" && find . -type f \( -name '*.a' -o -name '*_test*' -o -name '*bench*' -o -path './include/*' \))
[ -z "$stray" ] || fail "build-only files installed: $stray"

# The manual pages, gzipped, with the version filled in, must format without warnings.
pages=(orlamo-cli)
[ "$with_gui" = 1 ] && pages+=(orlamo)
for name in "${pages[@]}"; do
    page=share/man/man1/$name.1.gz
    expect_file "$page"
    [ -f "$prefix/$page" ] || continue
    text=$(gzip -dc "$prefix/$page") || { fail "$page is not gzipped"; continue; }
    grep -q '@PROJECT_VERSION@' <<<"$text" && fail "$page: version not filled in"
    grep -q "^\.TH $(tr a-z A-Z <<<"$name") 1 .*\"Orlamo $version\"" <<<"$text" ||
        fail "$page: no title line naming $name and Orlamo $version"
    warnings=$(groff -man -Tutf8 -ww -z <<<"$text" 2>&1)
    [ -z "$warnings" ] || fail "$page: groff warnings: $warnings"
done

# The file types.
mime_xml=share/mime/packages/orlamo.xml
expect_file "$mime_xml"
mime_types=(application/x-orlamo-archive application/x-orlamo-playlist application/x-orlamo-workfile)

if [ "$with_gui" = 1 ]; then
    expect_file bin/orlamo
    # The editor says its version without a display, as a package script or a bug report needs.
    if [ -x "$prefix/bin/orlamo" ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/orlamo" --version |
            grep -qxF "orlamo $version" || fail "installed orlamo --version does not print 'orlamo $version'"
    fi
    desktop=share/applications/orlamo.desktop
    expect_file "$desktop"
    if [ -f "$prefix/$desktop" ]; then
        desktop-file-validate "$prefix/$desktop" || fail "$desktop does not validate"
        entry() { sed -n "s/^$1=//p" "$prefix/$desktop"; }
        [ "$(entry Exec)" = "orlamo %f" ] || fail "$desktop: Exec is '$(entry Exec)'"
        [ "$(entry Icon)" = "orlamo" ] || fail "$desktop: Icon is '$(entry Icon)'"
        # Every type the entry offers to open is one the mime file declares, and the other way round.
        declared=$(grep -o 'mime-type type="[^"]*"' "$prefix/$mime_xml" | cut -d'"' -f2 | sort | tr '\n' ' ')
        offered=$(entry MimeType | tr ';' '\n' | sed '/^$/d' | sort | tr '\n' ' ')
        [ "$declared" = "$offered" ] || fail "$desktop offers '$offered' but the mime file declares '$declared'"
        [ "$declared" = "$(printf '%s\n' "${mime_types[@]}" | sort | tr '\n' ' ')" ] ||
            fail "$mime_xml declares '$declared'"
    fi

    # The icon: the SVG and one PNG per size, each of the size its folder names.
    expect_file share/icons/hicolor/scalable/apps/orlamo.svg
    # The window shows the same icon from its resources: the two copies must not drift apart.
    window_icon=$source_dir/src/app/icons/orlamo.svg
    if [ -f "$window_icon" ]; then
        cmp -s "$window_icon" "$prefix/share/icons/hicolor/scalable/apps/orlamo.svg" ||
            fail "src/app/icons/orlamo.svg differs from data/icons/orlamo.svg"
    fi
    for size in 16 22 24 32 48 64 128 256; do
        png=share/icons/hicolor/${size}x${size}/apps/orlamo.png
        expect_file "$png"
        [ -f "$prefix/$png" ] || continue
        # A PNG keeps its width and height as 32-bit big-endian words at byte 16.
        read -r width height < <(od -An -tu1 -j16 -N8 "$prefix/$png" |
            awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
        [ "${width}x${height}" = "${size}x${size}" ] ||
            fail "$png is ${width}x${height}, not ${size}x${size}"
    done
fi

# The mime database as a desktop would build it once the package is installed: the system's
# definitions beside ours, so a clash with a type the system knows (another *.pla) shows up here.
data=$scratch/xdg
mkdir -p "$data/mime/packages" "$scratch/files" "$scratch/run"
cp /usr/share/mime/packages/*.xml "$data/mime/packages/" 2>/dev/null || true
cp "$prefix/$mime_xml" "$data/mime/packages/"
# Only the scratch database counts, whatever desktop or session this runs in. No fsync: the
# database is thrown away with the scratch folder.
export XDG_DATA_HOME=$data XDG_DATA_DIRS=$data XDG_RUNTIME_DIR=$scratch/run GIO_USE_VFS=local \
    PKGSYSTEM_ENABLE_FSYNC=0
unset KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID DESKTOP_SESSION
update-mime-database "$data/mime"

files=$scratch/files
arh='[Version]\r\nVersionInfo=V1.01 Build 02022010 \r\n[Class]\r\nTotalClass=1\r\nClassName0=Bells\r\n[~Bells]\r\n'
pla='[~Morning]\r\n1.FileName=open.wav\r\n1.Filepath=\r\n'
wrk='ORMN\013\000\000\000\000\000\000\000'
while read -r name bytes; do
    printf "$bytes" >"$files/$name"
done <<FILES
station.arh $arh
noname-archive $arh
morning.pla $pla
blank-lines.pla \r\n\r\n$pla
noname-playlist $pla
noname-playlist-crlf \r\n$pla
noname-playlist-lf \n\n\n[~Morning]\n1.FileName=open.wav\n
other-player.pla \000\000\000\000iriver UMS PLA\000\000\000\000
station.wrk $wrk
x.bin $wrk
noname-workfile $wrk
FILES

# xdg-mime asks gio on GNOME-like desktops and the shared-mime-info database through `mimetype`
# elsewhere; the two settle a clash of names differently (gio looks at the content, `mimetype`
# takes the heavier name), so both are checked. A type of "-" is not asked of that way.
query() { XDG_CURRENT_DESKTOP=$1 xdg-mime query filetype "$2" 2>&1; }
while read -r name by_gio by_mimetype; do
    for desktop in GNOME X-Generic; do
        expected=$by_gio
        [ "$desktop" = X-Generic ] && expected=$by_mimetype
        [ "$expected" = - ] && continue
        actual=$(query "$desktop" "$files/$name")
        [ "$actual" = "$expected" ] ||
            fail "xdg-mime ($desktop) names $name '$actual', expected $expected"
    done
done <<TABLE
station.arh          application/x-orlamo-archive  application/x-orlamo-archive
noname-archive       text/plain                    text/plain
morning.pla          application/x-orlamo-playlist application/x-orlamo-playlist
blank-lines.pla      application/x-orlamo-playlist application/x-orlamo-playlist
noname-playlist      application/x-orlamo-playlist application/x-orlamo-playlist
noname-playlist-crlf application/x-orlamo-playlist application/x-orlamo-playlist
noname-playlist-lf   application/x-orlamo-playlist application/x-orlamo-playlist
other-player.pla     audio/x-iriver-pla            -
station.wrk          application/x-orlamo-workfile application/x-orlamo-workfile
x.bin                application/x-orlamo-workfile application/x-orlamo-workfile
noname-workfile      application/x-orlamo-workfile application/x-orlamo-workfile
TABLE

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install test passed"
