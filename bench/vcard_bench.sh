#!/usr/bin/env bash
# vCard export and import of 100,000 entries beside the CSV export and import of the same entries
# (vcard_bench), reported as ratios vCard / CSV.
#   bench/vcard_bench.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: vcard_bench.sh BUILD_FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
db=$work/data/tessalynx_corvana_peoplefile.sqlite
"$build/bench/make_bench_database" "$build/program/tessalynx_corvana_peoplefile.sqlite" "$db" 100000

mapfile -t ours < <("$build/bench/vcard_bench" "$build/program" "$db" "$work")
declare -A ms bytes
for line in "${ours[@]}"; do
    read -r name took size <<<"$line"
    ms[$name]=$took
    bytes[$name]=$size
done

echo
echo "vCard and CSV, 100,000 entries (best of three, wall ms; file size in MB)"
printf '  %-14s %10s %8s %14s\n' "" "ms" "MB" "ratio to CSV"
for pair in csv_export:csv_export vcard4_export:csv_export vcard3_export:csv_export \
    csv_import:csv_import vcard4_import:csv_import; do
    name=${pair%%:*}
    reference=${pair#*:}
    awk -v n="$name" -v o="${ms[$name]}" -v c="${ms[$reference]}" -v b="${bytes[$name]}" \
        'BEGIN { printf "  %-14s %10.1f %8.1f %14.2f\n", n, o, b / 1e6, o / c }'
done
