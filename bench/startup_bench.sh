#!/usr/bin/env bash
# Start-up to the first list shown and closed again, with databases of 100,000 and 1,000,000
# entries: the whole program on the headless host (the scenario runner starting the main window)
# and, when it was built, the wx program under Xvfb (startup_wx_driver), side by side with the
# sqlite3 command printing the same ordered query to /dev/null. Wall time (best of N) and peak
# memory, also as a multiple of the database file. Then the sort by a heading click: the time
# three clicks add to a start, per click, beside sqlite3 running the same ORDER BY. The headless
# and the wx program are also compared by what the entries add to a book of one entry, which
# leaves out the toolkit's own fixed share (its libraries, fonts, the X connection).
#   bench/startup_bench.sh BUILD_FOLDER
#   STARTUP_BENCH_SIZES="100000 1000000" STARTUP_BENCH_RUNS=5 to choose sizes and runs.
set -euo pipefail
build=${1:?usage: startup_bench.sh BUILD_FOLDER}
sizes=${STARTUP_BENCH_SIZES:-100000 1000000}
runs=${STARTUP_BENCH_RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

measure() {  # prints "best_wall_ms peak_kb" of the runs of the command
    local best=999999999 peak=0
    for ((run = 0; run < runs; run++)); do
        /usr/bin/time -f "%e %M" -o "$work/time" bash -c "$1" > /dev/null
        read -r seconds kb < "$work/time"
        local ms
        ms=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 }')
        ((ms < best)) && best=$ms
        ((kb > peak)) && peak=$kb
    done
    echo "$best $peak"
}

measure_wx() {  # DATA_FOLDER: prints "best_ms peak_kb" of the wx driver's runs
    local wx_ms=999999999 wx_kb=0 ms kb
    for ((run = 0; run < runs; run++)); do
        # The driver reports its own time from creating the window to the drawn list (the
        # virtual display's start is not the program's); peak memory is the driver's.
        HOME="$work/home" xvfb-run -a /usr/bin/time -f "%M" -o "$work/wx.time" \
            "$build/bench/startup_wx_driver" "$build/program" "$1/" > "$work/wx.out"
        ms=$(awk '{ printf "%d", $1 }' "$work/wx.out")
        kb=$(cat "$work/wx.time")
        ((ms < wx_ms)) && wx_ms=$ms
        ((kb > wx_kb)) && wx_kb=$kb
    done
    echo "$wx_ms $wx_kb"
}

start_script() {  # DATA_FOLDER SCRIPT_FILE
    printf 'set Path "%s/"\nset BackupCheck "99999"\nstart\nclose\n' "$1" > "$2"
}

have_wx=false
if [[ -x "$build/bench/startup_wx_driver" ]] && command -v xvfb-run > /dev/null; then
    have_wx=true
fi
runner="'$build/program/corvana-peoplefile-scenario' --home '$work/home'"

# The programs with a book of one entry: what they cost before the entries do.
mkdir -p "$work/data-1"
"$build/bench/make_bench_database" "$build/program/tessalynx_corvana_peoplefile.sqlite" \
    "$work/data-1/tessalynx_corvana_peoplefile.sqlite" 1
start_script "$work/data-1" "$work/start-1.script"
read -r base_headless_ms base_headless_kb < <(measure "$runner '$work/start-1.script'")
if $have_wx; then
    read -r base_wx_ms base_wx_kb < <(measure_wx "$work/data-1")
fi

row() {  # name ms kb reference_ms file_bytes
    awk -v n="$1" -v o="$2" -v k="$3" -v c="$4" -v f="$5" \
        'BEGIN { printf "  %-30s %8d %10d %8.2f %10.2f\n", n, o, k / 1024, o / c, k * 1024 / f }'
}

for size in $sizes; do
    data=$work/data-$size
    mkdir -p "$data"
    db=$data/tessalynx_corvana_peoplefile.sqlite
    "$build/bench/make_bench_database" "$build/program/tessalynx_corvana_peoplefile.sqlite" \
        "$db" "$size"
    file_bytes=$(stat -c %s "$db")
    start_script "$data" "$work/start.script"
    printf 'set Path "%s/"\nset BackupCheck "99999"\nstart\nheading 0\nsettle\nheading 2\nsettle\nheading 1\nsettle\nclose\n' \
        "$data" > "$work/sort.script"

    read -r cli_ms cli_kb < <(measure "sqlite3 '$db' 'SELECT * FROM Addresses ORDER BY LastName;'")
    read -r headless_ms headless_kb < <(measure "$runner '$work/start.script'")
    wx_line=""
    if $have_wx; then
        read -r wx_ms wx_kb < <(measure_wx "$data")
        wx_line=$(row "wx program under Xvfb" "$wx_ms" "$wx_kb" "$cli_ms" "$file_bytes")
    fi

    echo
    echo "Start-up to the first list shown, $size entries, database $((file_bytes / 1048576)) MiB (best of $runs)"
    printf '  %-30s %8s %10s %8s %10s\n' "" "wall ms" "peak MiB" "ratio" "x file"
    row "sqlite3 command, same query" "$cli_ms" "$cli_kb" "$cli_ms" "$file_bytes"
    row "program, headless" "$headless_ms" "$headless_kb" "$cli_ms" "$file_bytes"
    if [[ -n "$wx_line" ]]; then
        echo "$wx_line"
        echo "What the entries add to a book of one entry (one entry: headless ${base_headless_ms} ms" \
            "$((base_headless_kb / 1024)) MiB, wx ${base_wx_ms} ms $((base_wx_kb / 1024)) MiB)"
        awk -v hm="$((headless_ms - base_headless_ms))" -v hk="$((headless_kb - base_headless_kb))" \
            -v wm="$((wx_ms - base_wx_ms))" -v wk="$((wx_kb - base_wx_kb))" 'BEGIN {
                printf "  %-30s %8d %10d\n", "program, headless", hm, hk / 1024
                printf "  %-30s %8d %10d   wx / headless: time %.2f, memory %.2f\n",
                    "wx program under Xvfb", wm, wk / 1024, wm / hm, wk / hk }'
    fi

    read -r order_ms _ < <(measure "sqlite3 '$db' 'SELECT * FROM Addresses ORDER BY FirstName;'")
    read -r sorted_ms sorted_kb < <(measure "$runner '$work/sort.script'")
    click_ms=$(((sorted_ms - headless_ms) / 3))
    echo "Sort by a heading click, $size entries (three clicks, time added per click)"
    printf '  %-30s %8d\n' "sqlite3, same ORDER BY" "$order_ms"
    awk -v o="$click_ms" -v c="$order_ms" -v k="$sorted_kb" \
        'BEGIN { printf "  %-30s %8d  ratio %.2f, peak %d MiB\n", "program, per click", o, o / c, k / 1024 }'
    echo "The sort alone, inside one process (sort_bench)"
    "$build/bench/sort_bench" "$build/program/tessalynx_corvana_peoplefile.sqlite" "$db" |
        sed 's/^/  /'
done
exit 0
