#!/usr/bin/env bash
# Export and import of 100,000 entries: the program's paths (output_bench) side by side with the
# sqlite3 command doing the same work. Goals: each ratio (ours / sqlite3) <= 2.
#   bench/output_bench.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: output_bench.sh BUILD_FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
db=$work/data/tessalynx_corvana_peoplefile.sqlite
"$build/bench/make_bench_database" "$build/program/tessalynx_corvana_peoplefile.sqlite" "$db" 100000

mapfile -t ours < <("$build/bench/output_bench" "$build/program" "$db" "$work")
declare -A mine
for line in "${ours[@]}"; do mine[${line%% *}]=${line#* }; done

best_of_three() {  # prints the best wall time in ms of the command
    local best=999999999
    for _ in 1 2 3; do
        local start end
        start=$(date +%s%N)
        bash -c "$1"
        end=$(date +%s%N)
        local took=$(((end - start) / 1000000))
        ((took < best)) && best=$took
    done
    echo "$best"
}

columns="FirstName,LastName,Company,Address1,Address2,Town,ZIP,StateProvince,Country,Phone,Fax,Mobile,EMail,Website,MoreInfo"
cli_text=$(best_of_three "sqlite3 -list -newline \$'\\r\\n' -separator \$'\\r\\n' '$db' \
    'SELECT $columns FROM Addresses ORDER BY LastName;' > '$work/cli.txt'")
cli_csv=$(best_of_three "sqlite3 -list -newline \$'\\r\\n' -separator ';' '$db' \
    'SELECT ID,$columns FROM Addresses ORDER BY LastName;' > '$work/cli.csv'")
cli_import=$(best_of_three "rm -f '$work/cli.sqlite' && sqlite3 '$work/cli.sqlite' \
    \"CREATE TABLE Addresses (Old TEXT, $columns);\" \
    '.mode csv' '.separator ;' \".import --skip 1 '$work/all.csv' Addresses\"")
cli_spreadsheet_import=$(best_of_three "rm -f '$work/cli.sqlite' && sqlite3 '$work/cli.sqlite' \
    \"CREATE TABLE Addresses ($columns);\" \
    '.mode csv' \".import --skip 1 '$work/spreadsheet.csv' Addresses\"")

echo
echo "Export and import of 100,000 entries (best of three, wall ms)"
printf '  %-19s %10s %10s %8s\n' "" "ours" "sqlite3" "ratio"
for pair in "text_export:$cli_text" "csv_export:$cli_csv" "spreadsheet_export:$cli_csv" \
    "csv_import_before:$cli_import" "csv_import:$cli_import" \
    "spreadsheet_import:$cli_spreadsheet_import"; do
    name=${pair%%:*}
    cli=${pair#*:}
    awk -v n="$name" -v o="${mine[$name]}" -v c="$cli" \
        'BEGIN { printf "  %-19s %10.1f %10.1f %8.2f   (goal <= 2)\n", n, o, c, o / c }'
done
echo
echo "Reading the CSV alone (no database; processor ms, best of five); the line splitter is the"
echo "reader the import used before it understood quoting"
for name in csv_read_before csv_read spreadsheet_read; do
    awk -v n="$name" -v o="${mine[$name]}" -v b="${mine[csv_read_before]}" \
        'BEGIN { printf "  %-19s %10.1f   %5.2f x the line splitter\n", n, o, o / b }'
done
