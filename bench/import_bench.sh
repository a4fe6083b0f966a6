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

# One timed run of a command after its setup; prints "wall_ms peak_kb".
timed() {
    bash -c "$2"
    /usr/bin/time -f "%e %M" -o "$work/time" bash -c "$1" > /dev/null
    local seconds kb
    read -r seconds kb < "$work/time"
    echo "$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 }') $kb"
}

# The two commands take turns, so that a machine busy with something else for a while slows
# both alike; prints "best_ms_a peak_kb_a best_ms_b peak_kb_b". Setups run before each run.
measure_pair() {
    local best_a=999999999 peak_a=0 best_b=999999999 peak_b=0 ms kb
    for ((run = 0; run < runs; run++)); do
        read -r ms kb < <(timed "$1" "$2")
        ((ms < best_a)) && best_a=$ms
        ((kb > peak_a)) && peak_a=$kb
        read -r ms kb < <(timed "$3" "$4")
        ((ms < best_b)) && best_b=$ms
        ((kb > peak_b)) && peak_b=$kb
    done
    echo "$best_a $peak_a $best_b $peak_b"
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
    read -r ours_ms ours_kb cli_ms cli_kb < <(measure_pair \
        "'$build/program/corvana-peoplefile-scenario' --home '$work/home' '$work/import.script'" \
        "$fresh" \
        "sqlite3 '$work/cli.sqlite' \"CREATE TABLE Addresses (Old TEXT, $columns);\" \
            '.mode csv' '.separator ;' \".import --skip 1 '$csv' Addresses\"" \
        "rm -f '$work/cli.sqlite'")
    imported=$(sqlite3 "$data/tessalynx_corvana_peoplefile.sqlite" "SELECT COUNT(*) FROM Addresses;")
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
