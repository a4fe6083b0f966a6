#!/usr/bin/env bash
# CSV import as a user does it: the whole program on the headless host starting with an empty
# book, importing a CSV file of the program's own format through the menu (preview, progress,
# the list shown again) and closing, side by side with `sqlite3 .import` of the same file into an
# empty table. Wall time (best of N) and peak memory, also as a multiple of the file's size.
#   bench/import_bench.sh BUILD_FOLDER
#   IMPORT_BENCH_SIZES="100000 1100000" (entries; about 1.1 million make a 200 MB file)
set -euo pipefail
build=${1:?usage: import_bench.sh BUILD_FOLDER}
sizes=${IMPORT_BENCH_SIZES:-100000 1100000}
runs=${IMPORT_BENCH_RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
columns="FirstName,LastName,Company,Address1,Address2,Town,ZIP,StateProvince,Country,Phone,Fax,Mobile,EMail,Website,MoreInfo"
header="0;FirstName;LastName;Company;Address1;Address2;Town;ZIP;StateProvince;Country;Phone;Fax;Mobile;eMail;Web;MoreInfo"

measure() {  # prints "best_wall_ms peak_kb" of the runs of the command; setup runs before each
    local best=999999999 peak=0
    for ((run = 0; run < runs; run++)); do
        bash -c "$2"
        /usr/bin/time -f "%e %M" -o "$work/time" bash -c "$1" > /dev/null
        read -r seconds kb < "$work/time"
        local ms
        ms=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 }')
        ((ms < best)) && best=$ms
        ((kb > peak)) && peak=$kb
    done
    echo "$best $peak"
}

for size in $sizes; do
    source_db=$work/source.sqlite
    rm -f "$source_db"
    "$build/bench/make_bench_database" "$build/program/tessalynx_corvana_peoplefile.sqlite" \
        "$source_db" "$size"
    csv=$work/in.csv
    { printf '%s\r\n' "$header"
      sqlite3 -csv -separator ';' "$source_db" "SELECT ID,$columns FROM Addresses;"; } > "$csv"
    file_bytes=$(stat -c %s "$csv")
    data=$work/data
    mkdir -p "$data" "$work/home"
    cat > "$work/import.script" <<SCRIPT
set Path "$data/"
set BackupCheck "99999"
start
answer open "$csv"
answer csvpreview ok
answer message ok
menu ImportCsv
close
SCRIPT
    fresh="rm -rf '$data' '$work/home' && mkdir -p '$data' '$work/home' && cp '$build/program/tessalynx_corvana_peoplefile.sqlite' '$data/'"
    read -r ours_ms ours_kb < <(measure \
        "'$build/program/corvana-peoplefile-scenario' --home '$work/home' '$work/import.script'" "$fresh")
    imported=$(sqlite3 "$data/tessalynx_corvana_peoplefile.sqlite" "SELECT COUNT(*) FROM Addresses;")
    read -r cli_ms cli_kb < <(measure "sqlite3 '$work/cli.sqlite' \
        \"CREATE TABLE Addresses (Old TEXT, $columns);\" '.mode csv' '.separator ;' \
        \".import --skip 1 '$csv' Addresses\"" "rm -f '$work/cli.sqlite'")
    echo
    echo "CSV import of $size entries, file $((file_bytes / 1048576)) MiB (best of $runs; $imported imported)"
    printf '  %-34s %8s %10s %8s %8s\n' "" "wall ms" "peak MiB" "ratio" "x file"
    for pair in "sqlite3 .import, same file:$cli_ms:$cli_kb" "program, import + list + close:$ours_ms:$ours_kb"; do
        IFS=: read -r name ms kb <<< "$pair"
        awk -v n="$name" -v o="$ms" -v k="$kb" -v c="$cli_ms" -v f="$file_bytes" \
            'BEGIN { printf "  %-34s %8d %10d %8.2f %8.2f\n", n, o, k / 1024, o / c, k * 1024 / f }'
    done
done
exit 0
