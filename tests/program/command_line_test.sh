#!/usr/bin/env bash
# The program's command line, without a display: --help and --version print to stdout and end
# with status 0; anything else prints the usage to stderr and ends with status 2. None of them
# opens a window or writes a file to the user's folders.
#   command_line_test.sh PROGRAM VERSION
set -uo pipefail
program=${1:?usage: command_line_test.sh PROGRAM VERSION}
version=${2:?usage: command_line_test.sh PROGRAM VERSION}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# name | arguments | status | pattern stdout must match | pattern stderr must match
# ("-" for a stream that must stay empty)
cases=(
    "help|--help|0|^Usage: corvana-peoplefile .*--version|-"
    "short help|-h|0|^Usage: corvana-peoplefile|-"
    "version|--version|0|^corvana-peoplefile ${version//./\\.}\$|-"
    "short version|-V|0|^corvana-peoplefile ${version//./\\.}\$|-"
    "help wins over version|--version --help|0|^Usage:|-"
    "unknown option|--frobnicate|2|-|unknown option '--frobnicate'"
    "unknown option shows usage|--frobnicate|2|-|^Usage: corvana-peoplefile"
    "unknown after a known one|--help --bogus|2|-|unknown option '--bogus'"
    "toolkit option|--display=:99|2|-|unknown option '--display=:99'"
    "argument|contacts.csv|2|-|unexpected argument 'contacts.csv'"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name arguments want_status want_out want_err <<< "$entry"
    home=$work/home-${name// /_}
    mkdir -p "$home"
    read -ra argv <<< "$arguments"
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= \
        timeout 20 "$program" "${argv[@]}" > "$work/out" 2> "$work/err"
    status=$?
    fail() {
        echo "FAIL [$name] $*"
        echo "  stdout: $(cat "$work/out")"
        echo "  stderr: $(cat "$work/err")"
        failures=$((failures + 1))
    }
    [[ $status == "$want_status" ]] || fail "exit status $status, expected $want_status"
    for stream in out err; do
        want=$want_out
        [[ $stream == err ]] && want=$want_err
        if [[ $want == - ]]; then
            [[ ! -s "$work/$stream" ]] || fail "std$stream is not empty"
        elif ! grep -qE -- "$want" "$work/$stream"; then
            fail "std$stream does not match /$want/"
        fi
    done
    if [[ -n "$(find "$home" -mindepth 1 -print -quit)" ]]; then
        fail "files were written below HOME: $(find "$home" -mindepth 1 | head -n 3)"
    fi
done

# A --help that cannot be written is no success.
if env -u DISPLAY "$program" --help > /dev/full 2> /dev/null; then
    echo "FAIL [help to a full disk] ended with status 0"
    failures=$((failures + 1))
fi

if ((failures > 0)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "all command-line cases passed"
