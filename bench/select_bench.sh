#!/usr/bin/env bash
# Select of 100,000 entries ordered by last name: the executor (select_bench) side by side with
# the sqlite3 command printing the same query to /dev/null. Goal: ratio (ours / sqlite3) <= 1.5.
# Both wall-clock and CPU time are shown: on a busy machine the CPU figures are the steadier ones.
#   bench/select_bench.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: select_bench.sh BUILD_FOLDER}
bench=$build/bench/select_bench
template=$build/program/tessalynx_corvana_peoplefile.sqlite
query="SELECT * FROM Addresses ORDER BY LastName;"
runs=20

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db=$work/tessalynx_corvana_peoplefile.sqlite

"$bench" "$template" "$db" --benchmark_out="$work/select.csv" --benchmark_out_format=csv
# CSV columns: name, iterations, real_time, cpu_time, time_unit (ms), ...
read -r ours_wall ours_cpu < <(awk -F, '$1 ~ /^"BM_SelectAllOrderedByLastName/ { print $3, $4; exit }' \
    "$work/select.csv")

sqlite3 "$db" "$query" > /dev/null  # warm the page cache, as the benchmark's first run does
if command -v hyperfine > /dev/null; then
    hyperfine --warmup 3 --runs "$runs" --export-csv "$work/cli.csv" \
        "sqlite3 '$db' '$query' > /dev/null"
    # CSV columns: command, mean, stddev, median, user, system, ... (seconds)
    read -r cli_wall cli_cpu < <(awk -F, 'NR == 2 { print $2 * 1000, ($5 + $6) * 1000 }' "$work/cli.csv")
else
    TIMEFORMAT='%R %U %S'
    for ((i = 0; i < runs; ++i)); do
        { time sqlite3 "$db" "$query" > /dev/null; } 2>> "$work/cli.times"
    done
    read -r cli_wall cli_cpu < <(awk '{ w += $1; c += $2 + $3 } END { print w / NR * 1000, c / NR * 1000 }' \
        "$work/cli.times")
fi

echo
echo "Select of 100,000 entries ORDER BY LastName (mean of each run)"
printf '  %-32s %10s %10s\n' "" "wall ms" "CPU ms"
printf '  %-32s %10.1f %10.1f\n' "SQLite3PowerClass::Select" "$ours_wall" "$ours_cpu"
printf '  %-32s %10.1f %10.1f\n' "sqlite3 command > /dev/null" "$cli_wall" "$cli_cpu"
awk -v ow="$ours_wall" -v oc="$ours_cpu" -v cw="$cli_wall" -v cc="$cli_cpu" \
    'BEGIN { printf "  %-32s %10.2f %10.2f   (goal <= 1.5)\n", "ratio", ow / cw, oc / cc }'
