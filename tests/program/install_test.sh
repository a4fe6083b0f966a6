#!/usr/bin/env bash
# Installs the build below a prefix given at install time (one with a space in it) into a staging
# folder, checks what landed there, then removes it with the uninstall script:
#  - the desktop entry and the settings template name the install-time prefix, the launcher link
#    reaches the program, and the program folder holds what the program reads;
#  - desktop-file-validate, appstreamcli validate --no-net and the manual page formatters
#    (groff -ww, man --warnings) accept the installed files without a warning;
#  - the uninstall script leaves no file behind.
# The build's own install_manifest.txt (from a real install) is kept as it was.
#   install_test.sh BUILD_DIR UNINSTALL_SCRIPT
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR UNINSTALL_SCRIPT}
uninstall=${2:?usage: install_test.sh BUILD_DIR UNINSTALL_SCRIPT}
work=$(mktemp -d)
manifest=$build/install_manifest.txt
[[ -e "$manifest" ]] && cp -p "$manifest" "$work/manifest.kept"
cleanup() {
    if [[ -e "$work/manifest.kept" ]]; then
        cp -p "$work/manifest.kept" "$manifest"
    else
        rm -f "$manifest"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

prefix="/opt/corvana test"
stage=$work/stage
root=$stage$prefix
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" > "$work/install.log" ||
    { cat "$work/install.log"; exit 1; }
cp "$manifest" "$work/manifest.test"

program_dir=$root/lib/corvana-peoplefile
for file in corvana-peoplefile config.ini corvana_peoplefiletrl.ini \
    tessalynx_corvana_peoplefile.sqlite help/index.html; do
    [[ -f "$program_dir/$file" ]] || fail "$program_dir/$file was not installed"
done
[[ "$(readlink -f "$root/bin/corvana-peoplefile")" == "$(readlink -f "$program_dir/corvana-peoplefile")" ]] ||
    fail "the launcher does not lead to the program: $(readlink "$root/bin/corvana-peoplefile")"

desktop=$root/share/applications/corvana-peoplefile.desktop
grep -qxF 'Exec="/opt/corvana test/bin/corvana-peoplefile"' "$desktop" ||
    fail "the desktop entry does not start the launcher below the prefix: $(grep '^Exec' "$desktop")"
homepage=$(grep -A1 -x $'Homepage\r\\?' "$program_dir/config.ini" | tail -n 1 | tr -d '\r')
[[ "$homepage" == "file:///opt/corvana%20test/lib/corvana-peoplefile/help/index.html" ]] ||
    fail "the settings template's Homepage is '$homepage'"

desktop-file-validate "$desktop" > "$work/desktop.log" 2>&1 || true
[[ ! -s "$work/desktop.log" ]] || fail "desktop-file-validate: $(cat "$work/desktop.log")"

metainfo=$root/share/metainfo/io.github.corvana.Peoplefile.metainfo.xml
appstreamcli validate --no-net --no-color "$metainfo" > "$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "the metainfo does not name the installed desktop entry"
[[ -f "$root/share/icons/hicolor/scalable/apps/corvana-peoplefile.svg" ]] ||
    fail "the icon the desktop entry names was not installed"

man_page=$root/share/man/man1/corvana-peoplefile.1.gz
if [[ ! -f "$man_page" ]]; then
    fail "$man_page was not installed"
else
    zcat "$man_page" | groff -man -Tutf8 -z -ww > "$work/groff.log" 2>&1 || true
    [[ ! -s "$work/groff.log" ]] || fail "groff: $(cat "$work/groff.log")"
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" > "$work/man.txt" 2> "$work/man.log" ||
        fail "man -l failed: $(cat "$work/man.log")"
    [[ ! -s "$work/man.log" ]] || fail "man --warnings: $(cat "$work/man.log")"
    grep -q -- "--version" "$work/man.txt" || fail "the manual page does not describe --version"
fi
for doc in copyright changelog.gz; do
    [[ -f "$root/share/doc/corvana-peoplefile/$doc" ]] || fail "share/doc/corvana-peoplefile/$doc was not installed"
done

# Everything installed is in the manifest, and the uninstall script removes all of it.
listed=$(sort "$work/manifest.test")
present=$(find "$stage" \( -type f -o -type l \) | sed "s|^$stage||" | sort)
[[ "$listed" == "$present" ]] ||
    fail "install_manifest.txt and the installed files differ: $(diff <(echo "$listed") <(echo "$present"))"
DESTDIR=$stage cmake -DCORVANA_MANIFEST="$work/manifest.test" -P "$uninstall" > "$work/uninstall.log" ||
    fail "the uninstall script failed: $(cat "$work/uninstall.log")"
left=$(find "$stage" \( -type f -o -type l -o -path '*corvana-peoplefile*' \))
[[ -z "$left" ]] || fail "left behind after uninstall: $left"

if ((failures > 0)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "install below '$prefix', validation and uninstall passed"
