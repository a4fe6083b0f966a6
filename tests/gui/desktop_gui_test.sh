#!/usr/bin/env bash
# The real program as a desktop program, on a virtual display with real input events: Enter and
# Escape never end it, check boxes that are on show their tick and toggle, the keyboard
# shortcuts work, a destructive question defaults to No, Ctrl+Q ends it through the shutdown,
# and in a dark theme a label's text still stands out from its page.
#   desktop_gui_test.sh PROGRAM   (run inside xvfb-run, without a window manager)
set -euo pipefail
program=${1:?usage: desktop_gui_test.sh PROGRAM}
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

start() {  # [theme]
    HOME=$work/home LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= XDG_DATA_HOME= XDG_CONFIG_HOME= \
        GTK_THEME=${1:-Adwaita} "$program" > "$work/program.log" 2>&1 &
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
running() { kill -0 "$pid" 2> /dev/null; }
ended() {
    for _ in $(seq 100); do
        running || break
        sleep 0.1
    done
    ! running
}
click() {  # x y, relative to the window
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    sleep 0.5
}
keys() {
    xdotool key --delay 60 "$@"
    sleep 0.5
}
shot() { import -window root "$work/shot.png"; }
# Pixels of a square of 16 around x y whose blue stands 80 above their red: the filled box of
# a check box that is on.
blue_pixels() {
    convert "$work/shot.png" -crop 16x16+$((X + $1 - 8))+$((Y + $2 - 8)) +repage txt:- |
        awk -F'[(),]' 'NR > 1 && ($5 - $3) > 80 { n++ } END { print n + 0 }'
}
grey() {  # x y w h: the darkest and the lightest grey of the rectangle
    convert "$work/shot.png" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage -colorspace gray \
        -format "%[fx:int(minima.r*255)] %[fx:int(maxima.r*255)]\n" info:
}
entries() {
    sqlite3 "$work/home/.local/share/Tessalynx/tessalynx_corvana_peoplefile.sqlite" \
        "SELECT FirstName || ' ' || LastName FROM Addresses ORDER BY ID;" | paste -sd, -
}

ALL_TAB="72 54"
SEARCH_TAB="304 54"
EDIT_TAB="382 54"
OPTIONS_TAB="564 54"
FIRST_ROW="100 163"
REMINDER_BOX="73 308"
SORTING_BOX="449 306"
SEARCH_BOX="449 360"

start
# Enter and Escape with the pointer resting on a tab (the focus on the tab strip), and on every
# page, leave the program running.
for tab in "$ALL_TAB" "$SEARCH_TAB" "$EDIT_TAB" "$OPTIONS_TAB" "$ALL_TAB"; do
    click $tab
    keys Escape Return Escape
    running || fail "Enter or Escape ended the program (tab at $tab)"
done

# Check boxes that are on show a filled box with its tick; a click turns one off and on again.
click $OPTIONS_TAB
shot
for box in "$REMINDER_BOX" "$SORTING_BOX" "$SEARCH_BOX"; do
    (($(blue_pixels $box) > 40)) || fail "the check box at $box is on but shows no tick"
done
click $REMINDER_BOX
shot
(($(blue_pixels $REMINDER_BOX) < 10)) || fail "the reminder box still looks on after a click"
click $REMINDER_BOX
shot
(($(blue_pixels $REMINDER_BOX) > 40)) || fail "the reminder box does not look on again"

# Ctrl+N opens a new entry with the focus in First Name: nothing typed is lost.
click $ALL_TAB
keys ctrl+n
xdotool type --delay 30 "Grace"
keys Tab
xdotool type --delay 30 "Hopper"
keys ctrl+n  # a second press stores it (Save Entry) and opens the next one
xdotool type --delay 30 "Ada"
keys Tab
xdotool type --delay 30 "Lovelace"
# The search page puts the cursor in First Name; Enter in a field runs the search.
click $SEARCH_TAB
xdotool type --delay 30 "Grace"
keys Return
sleep 0.5
click $FIRST_ROW
keys ctrl+c
copied=$(xclip -o -selection clipboard 2> /dev/null | head -n 1 || true)
[[ "$copied" == "Grace Hopper" ]] || fail "Ctrl+C on the found entry copied '$copied'"
# Delete asks first, and Enter answers the default: No.
keys Delete
keys Return
[[ "$(entries)" == "Grace Hopper,Ada Lovelace" ]] || fail "entries after Delete, No: $(entries)"
keys Delete
keys alt+y
[[ "$(entries)" == "Ada Lovelace" ]] || fail "entries after Delete, Yes: $(entries)"
keys ctrl+q
ended || fail "Ctrl+Q did not end the program"
wait "$pid" || true
pid=""
grep -q "WindowPlace" "$work/home/.config/corvana-peoplefile/registry" ||
    fail "the window's place was not kept"

# A dark theme: the editor's labels are drawn in the page's text colour on the page's own
# background, so they stand out from it.
start Adwaita:dark
click $EDIT_TAB
shot
read -r background _ < <(grey 150 135 4 4)
read -r darkest lightest < <(grey 33 129 70 12)  # the First Name label
contrast=$((background - darkest))
((lightest - background > contrast)) && contrast=$((lightest - background))
((contrast >= 100)) ||
    fail "the label stands out from its page by $contrast grey levels only (page $background, label $darkest..$lightest)"
keys ctrl+q
ended || fail "Ctrl+Q did not end the program in the dark theme"
wait "$pid" || true
pid=""
echo "desktop behaviour checked; label contrast $contrast"
