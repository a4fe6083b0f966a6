#!/usr/bin/env bash
# One keystroke of the quick search (quick_search_bench: the rows the list page holds, searched
# where they lie) side by side with the sqlite3 command running the equivalent query on the same
# data: SELECT ID FROM Addresses WHERE (FirstName LIKE '%word%' OR ... all fifteen fields), one
# such group per word, ANDed. sqlite3 always reads every row; the box narrows the previous result
# when the new text only adds to it. Goals: <= 50 ms at 100,000 entries, <= 250 ms at 1,000,000.
#   bench/quick_search_bench.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: quick_search_bench.sh BUILD_FOLDER}
bench=$build/bench/quick_search_bench
template=$build/program/tessalynx_corvana_peoplefile.sqlite
runs=5
fields=(FirstName LastName Company Address1 Address2 Town ZIP StateProvince Country Phone Fax
    Mobile EMail Website MoreInfo)

work=${CORVANA_BENCH_DATA:-$(mktemp -d)}
[[ -n "${CORVANA_BENCH_DATA:-}" ]] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work"

"$bench" "$template" "$work" > "$work/ours.txt"

where_of() {  # words...
    local where="" word group field
    for word in "$@"; do
        group=""
        for field in "${fields[@]}"; do
            group+="${group:+ OR }$field LIKE '%$word%'"
        done
        where+="${where:+ AND }($group)"
    done
    echo "$where"
}
sqlite_ms() {  # database query: mean wall-clock milliseconds of $runs runs
    local database=$1 query=$2
    sqlite3 "$database" "$query" > /dev/null  # warm the page cache
    TIMEFORMAT='%R'
    local total=0 i seconds
    for ((i = 0; i < runs; ++i)); do
        seconds=$({ time sqlite3 "$database" "$query" > /dev/null; } 2>&1)
        total=$(awk -v t="$total" -v s="$seconds" 'BEGIN { print t + s }')
    done
    awk -v t="$total" -v n="$runs" 'BEGIN { printf "%.1f", t / n * 1000 }'
}

echo
echo "Quick search, one keystroke (median ms; sqlite3: mean of $runs runs of the command)"
printf '  %-9s %-22s %10s %9s %12s %9s\n' entries "typed (narrows from)" "ours ms" matches \
    "sqlite3 ms" ratio
while read -r entries keystroke ms matches; do
    keystroke=${keystroke//_/ }
    typed=${keystroke%%|*}
    before=${keystroke#*|}
    read -ra words <<< "$typed"
    query="SELECT ID FROM Addresses WHERE $(where_of "${words[@]}");"
    theirs=$(sqlite_ms "$work/quick_$entries.sqlite" "$query")
    label=$typed
    [[ "$before" != "-" ]] && label="$typed ($before)"
    printf '  %-9s %-22s %10.2f %9s %12.1f %9.3f\n' "$entries" "$label" "$ms" "$matches" \
        "$theirs" "$(awk -v o="$ms" -v t="$theirs" 'BEGIN { print o / t }')"
done < "$work/ours.txt"
echo "  (ratio = ours / sqlite3; sqlite3's LIKE folds only ASCII letters, so it finds fewer"
echo "   entries for words the data holds with accents: \"koln\" misses the town written with o-umlaut)"
