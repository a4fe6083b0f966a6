#!/usr/bin/env bash
# Start-up to the first list shown, with a database of 100,000 entries: the whole program on the
# headless host (the scenario runner starting the main window) and, when it was built, the wx
# program under Xvfb (startup_wx_driver), side by side with the sqlite3 command printing the same
# ordered query. Wall time (best of five) and peak memory.
#   bench/startup_bench.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: startup_bench.sh BUILD_FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/home"
db=$work/data/tessalynx_corvana_peoplefile.sqlite
"$build/bench/make_bench_database" "$build/program/tessalynx_corvana_peoplefile.sqlite" "$db" 100000
cat > "$work/start.script" <<SCRIPT
set Path "$work/data/"
set BackupCheck "99999"
start
SCRIPT

measure() {  # prints "best_wall_ms peak_kb" of five runs of the command
    local best=999999999 peak=0
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f "%e %M" -o "$work/time" bash -c "$1" > /dev/null
        read -r seconds kb < "$work/time"
        local ms
        ms=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 }')
        ((ms < best)) && best=$ms
        ((kb > peak)) && peak=$kb
    done
    echo "$best $peak"
}

read -r cli_ms cli_kb < <(measure "sqlite3 '$db' 'SELECT * FROM Addresses ORDER BY LastName;'")
read -r headless_ms headless_kb < <(measure \
    "'$build/program/corvana-peoplefile-scenario' --home '$work/home' '$work/start.script'")
wx_line=""
if [[ -x "$build/bench/startup_wx_driver" ]] && command -v xvfb-run > /dev/null; then
    # The driver reports its own time from creating the window to the drawn list (the virtual
    # display's start is not the program's); peak memory is the driver's.
    wx_ms=999999999 wx_kb=0
    for _ in 1 2 3 4 5; do
        HOME="$work/home" xvfb-run -a /usr/bin/time -f "%M" -o "$work/wx.time" \
            "$build/bench/startup_wx_driver" "$build/program" "$work/data/" > "$work/wx.out"
        ms=$(awk '{ printf "%d", $1 }' "$work/wx.out")
        kb=$(cat "$work/wx.time")
        ((ms < wx_ms)) && wx_ms=$ms
        ((kb > wx_kb)) && wx_kb=$kb
    done
    wx_line=$(awk -v o="$wx_ms" -v c="$cli_ms" -v k="$wx_kb" \
        'BEGIN { printf "  %-30s %8d %10d %8.2f", "wx program under Xvfb", o, k / 1024, o / c }')
fi

echo
echo "Start-up to the first list shown, 100,000 entries (best of five)"
printf '  %-30s %8s %10s %8s\n' "" "wall ms" "peak MiB" "ratio"
printf '  %-30s %8d %10d %8s\n' "sqlite3 command, same query" "$cli_ms" $((cli_kb / 1024)) "1.00"
awk -v o="$headless_ms" -v c="$cli_ms" -v k="$headless_kb" \
    'BEGIN { printf "  %-30s %8d %10d %8.2f\n", "program, headless", o, k / 1024, o / c }'
[[ -n "$wx_line" ]] && echo "$wx_line"
exit 0
