#!/usr/bin/env bash
# The CardDAV client (carddav_driver) beside Python's requests doing the same requests
# (carddav_reference.py), each against a fresh local Radicale: COUNT new cards stored one by one,
# the whole book listed and fetched, and a listing with nothing changed. Ratios are ours / Python.
#   bench/carddav_bench.sh BUILD_FOLDER [COUNT]      (COUNT defaults to 10000)
set -euo pipefail
build=${1:?usage: carddav_bench.sh BUILD_FOLDER [COUNT]}
count=${2:-10000}
here=$(cd "$(dirname "$0")" && pwd)
# Radicale without its per-PUT scan of the whole book (see radicale-fixture), so that the times
# are the client's and the server's work per card, not that scan.
export CORVANA_RADICALE_FAST_PUT=1
fixture=$here/../tests/carddav/radicale-fixture
work=$(mktemp -d)
trap '"$fixture" stop "$work/ours" >/dev/null 2>&1 || true; "$fixture" stop "$work/python" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

run() {  # run NAME COMMAND...: one fresh server, the command's "step ms" lines
    local name=$1
    shift
    local url
    url=$("$fixture" start "$work/$name")
    "$@" "${url}user/contacts/" user password "$count" >"$work/$name.times"
    "$fixture" stop "$work/$name"
}

run ours "$build/bench/carddav_driver"
run python /usr/bin/python3 "$here/carddav_reference.py"

declare -A ours python
while read -r step ms; do ours[$step]=$ms; done <"$work/ours.times"
while read -r step ms; do python[$step]=$ms; done <"$work/python.times"

echo
echo "CardDAV against local Radicale, $count cards (wall ms)"
printf '  %-10s %12s %16s %8s\n' step ours python-requests ratio
for step in put changes fetch nochange; do
    awk -v s="$step" -v o="${ours[$step]}" -v p="${python[$step]}" \
        'BEGIN { printf "  %-10s %12.1f %16.1f %8.2f\n", s, o, p, o / p }'
done
