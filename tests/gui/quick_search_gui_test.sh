#!/usr/bin/env bash
# The quick search of the real program on a virtual display, typed with real key events: Ctrl+F
# from another page opens the list of all entries with the focus in the search box, the typed
# words narrow the list without regard to accents (the first and last rows show which entries
# are left, read through Copy Entry and the clipboard), and Escape empties the box, leaving the
# program running and every entry listed again.
#   quick_search_gui_test.sh PROGRAM   (run inside xvfb-run, without a window manager)
set -euo pipefail
program=${1:?usage: quick_search_gui_test.sh PROGRAM}
work=$(mktemp -d)
cleanup() {
    [[ -n "${pid:-}" ]] && kill "$pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "$*"
    [[ -f "$work/program.log" ]] && cat "$work/program.log"
    exit 1
}

start() {
    HOME=$work/home LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= XDG_DATA_HOME= XDG_CONFIG_HOME= \
        "$program" > "$work/program.log" 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name "Tessalynx Corvana Peoplefile" 2> /dev/null | head -n 1 || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    [[ -n "$window" ]] || fail "the main window did not appear"
    sleep 0.8
    eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the window
}
stop() {
    xdotool key ctrl+q
    for _ in $(seq 100); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    ! kill -0 "$pid" 2> /dev/null || fail "Ctrl+Q did not end the program"
    wait "$pid" || true
    pid=""
}
running() { kill -0 "$pid" 2> /dev/null; }
click() {  # x y, relative to the window
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    sleep 0.5
}
keys() {
    xdotool key --delay 60 "$@"
    sleep 0.5
}
copied() {  # the first line of the entry Ctrl+C copied
    keys ctrl+c
    xclip -o -selection clipboard 2> /dev/null | head -n 1 || true
}
# The first and the last entry of the list shown, as "First Last|First Last".
ends() {
    click $FIRST_ROW
    local first last
    first=$(copied)
    keys End
    last=$(copied)
    echo "$first|$last"
}

OPTIONS_TAB="564 54"
FIRST_ROW="100 163"

# A first start makes the book; four entries go in as the program stores text (Windows-1252).
start
stop
database=$work/home/.local/share/Tessalynx/tessalynx_corvana_peoplefile.sqlite
entry() {  # first last town id
    echo "('$1',$2,'','','',$3,'','','','','','','','','',$4)"
}
mueller="CAST(X'4DFC6C6C6572' AS TEXT)" koeln="CAST(X'4BF66C6E' AS TEXT)"
sqlite3 "$database" "INSERT INTO Addresses VALUES $(entry Anna "$mueller" "$koeln" 1),
    $(entry Bert "'Schmidt'" "'Berlin'" 2), $(entry Carla "'Muller'" "'Bonn'" 3),
    $(entry Dora "'Weber'" "$koeln" 4);"

start
[[ "$(ends)" == "Carla Muller|Dora Weber" ]] || fail "the list before searching: $(ends)"
# Ctrl+F on another page: the list of all entries, the typing goes into the box.
click $OPTIONS_TAB
keys ctrl+f
xdotool type --delay 60 "muller"
sleep 0.5
[[ "$(ends)" == "Carla Muller|Anna Müller" ]] || fail "after typing 'muller': $(ends)"
keys ctrl+f
keys ctrl+a BackSpace
xdotool type --delay 60 "köln we"
sleep 0.5
[[ "$(ends)" == "Dora Weber|Dora Weber" ]] || fail "after typing 'köln we': $(ends)"
keys ctrl+f
keys Escape
running || fail "Escape in the search box ended the program"
[[ "$(ends)" == "Carla Muller|Dora Weber" ]] || fail "after Escape: $(ends)"
stop
echo "quick search checked"
