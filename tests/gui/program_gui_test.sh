#!/usr/bin/env bash
# The real program on a virtual display: a new user adds an entry with real mouse and keyboard
# input, copies it to the clipboard (another program reads it there), ends the program with
# File > Exit, and the entry is in the database file.
#   program_gui_test.sh PROGRAM   (run inside xvfb-run)
set -euo pipefail
program=${1:?usage: program_gui_test.sh PROGRAM}
work=$(mktemp -d)
cleanup() {
    [[ -n "${pid:-}" ]] && kill "$pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

HOME=$work/home LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= XDG_DATA_HOME= XDG_CONFIG_HOME= \
    "$program" > "$work/program.log" 2>&1 &
pid=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name "Tessalynx Corvana Peoplefile" 2> /dev/null | head -n 1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "the main window did not appear"; cat "$work/program.log"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the window's client area

click() {  # x y, relative to the window
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    sleep 0.4
}

click 382 54    # the Add / Edit tab
click 712 447   # Add New
click 262 165   # Last Name
xdotool type --delay 20 "Lovelace"
click 262 135   # First Name
xdotool type --delay 20 "Ada"
click 712 447   # Save Entry
click 72 54     # the All Entries tab
click 100 163   # the entry's row
click 743 503   # Copy Entry
copied=$(xclip -o -selection clipboard 2> /dev/null || true)
if [[ "$copied" != "Ada Lovelace" ]]; then
    echo "expected the clipboard to hold 'Ada Lovelace', found: '$copied'"
    exit 1
fi
click 19 12     # File
click 43 216    # Exit (below Synchronise now)

for _ in $(seq 100); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
    echo "the program did not end"
    exit 1
fi
wait "$pid" || true
pid=""

database=$work/home/.local/share/Tessalynx/tessalynx_corvana_peoplefile.sqlite
found=$(sqlite3 "$database" "SELECT FirstName || ' ' || LastName || ' ' || ID FROM Addresses;")
if [[ "$found" != "Ada Lovelace 1" ]]; then
    echo "expected the entry 'Ada Lovelace 1' in the database, found: '$found'"
    exit 1
fi
echo "entry found: $found"
