#!/usr/bin/env bash
# Two-way sync with a local Radicale, side by side with a minimal python3-requests client
# (bench/sync_reference.py) doing the least the same work needs:
#   up:        a first sync of SYNC_BENCH_UP new entries (each a PUT)         vs the same PUTs
#   down:      a first sync of SYNC_BENCH_DOWN cards into an empty book       vs one REPORT
#   no change: a second sync of that book, nothing changed on either side     vs one REPORT
# The down book is written straight into Radicale's folder, so that it does not cost
# SYNC_BENCH_DOWN uploads first (Radicale itself takes about 0.1 s per new card).
#   bench/sync_bench.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: sync_bench.sh BUILD_FOLDER}
up=${SYNC_BENCH_UP:-1000}
down=${SYNC_BENCH_DOWN:-10000}
source=$(cd "$(dirname "$0")/.." && pwd)
fixture=$source/tests/carddav/radicale-fixture
reference=$source/bench/sync_reference.py
work=$(mktemp -d)
url=$(/usr/bin/python3 "$fixture" start "$work/server")
trap '/usr/bin/python3 "$fixture" stop "$work/server" >/dev/null; rm -rf "$work"' EXIT
root=$work/server/collections/collection-root/user

new_book() {  # NAME [CARDS]: an address book made on disk, holding CARDS generated cards
    mkdir -p "$root/$1"
    echo '{"tag": "VADDRESSBOOK"}' > "$root/$1/.Radicale.props"
    /usr/bin/python3 - "$root/$1" "${2:-0}" <<'PY'
import sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    with open("%s/c%d.vcf" % (folder, i), "w", newline="") as card:
        card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c%d\r\nFN:First%d Last%d\r\n"
                   "N:Last%d;First%d;;;\r\nEMAIL:p%d@example.org\r\nTEL:+49 221 %d\r\n"
                   "ADR:;;Street %d;Town;;%05d;Country\r\nEND:VCARD\r\n" % ((i,) * 9))
PY
}
template=$build/program/tessalynx_corvana_peoplefile.sqlite
driver=$build/bench/sync_driver
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

new_book ours
new_book theirs
"$build/bench/make_bench_database" "$template" "$work/up.sqlite" "$up" > /dev/null
ours_up=$("$driver" "$work/up.sqlite" "${url}user/ours/" user password | cut -d' ' -f1)
ref_up=$(/usr/bin/python3 "$reference" up "${url}user/theirs/" user password "$up")

new_book big "$down"
cp "$template" "$work/down.sqlite"
# Radicale reads a book written behind its back once, building its caches: not ours to count.
/usr/bin/python3 "$reference" down "${url}user/big/" user password > /dev/null
ours_down=$("$driver" "$work/down.sqlite" "${url}user/big/" user password | cut -d' ' -f1)
ref_down=$(/usr/bin/python3 "$reference" down "${url}user/big/" user password)
ours_again=$("$driver" "$work/down.sqlite" "${url}user/big/" user password | cut -d' ' -f1)
ref_again=$(/usr/bin/python3 "$reference" again "${url}user/big/" user password)

printf '%-34s %10s %12s %8s\n' "sync with local Radicale" "ours (s)" "reference" "ratio"
printf '%-34s %10s %12s %8s\n' "first sync up, $up entries" "$ours_up" "$ref_up" "$(ratio "$ours_up" "$ref_up")"
printf '%-34s %10s %12s %8s\n' "first sync down, $down cards" "$ours_down" "$ref_down" "$(ratio "$ours_down" "$ref_down")"
printf '%-34s %10s %12s %8s\n' "no-change sync, $down entries" "$ours_again" "$ref_again" "$(ratio "$ours_again" "$ref_again")"
