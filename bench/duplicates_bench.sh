#!/usr/bin/env bash
# Finding duplicates in 100,000 entries: the program's read and grouping (duplicates_bench) side by
# side with the sqlite3 command grouping the same three keys with GROUP BY over normalised columns
# (lower-cased names in both orders, trimmed lower-cased e-mail, phone digits without blanks,
# dashes, dots, slashes and brackets). The reference does less than the program (no accents, no
# country codes, no joining of groups), so it is a floor. Goal: under 1 second, ratio <= 3.
#   bench/duplicates_bench.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: duplicates_bench.sh BUILD_FOLDER}
bench=$build/bench/duplicates_bench
template=$build/program/tessalynx_corvana_peoplefile.sqlite
runs=10

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db=$work/tessalynx_corvana_peoplefile.sqlite

"$bench" "$template" "$db" --benchmark_out="$work/dups.csv" --benchmark_out_format=csv
read -r ours_wall ours_cpu < <(awk -F, '$1 ~ /^"BM_ReadAndFindDuplicates/ { print $3, $4; exit }' \
    "$work/dups.csv")
read -r group_wall group_cpu < <(awk -F, '$1 ~ /^"BM_FindDuplicatesOnly/ { print $3, $4; exit }' \
    "$work/dups.csv")

phone="replace(replace(replace(replace(replace(replace(replace(%s,' ',''),'-',''),'.',''),'/',''),'(',''),')',''),'+','')"
query="SELECT count(*) FROM (
  SELECT k FROM (SELECT CASE WHEN lower(FirstName) < lower(LastName)
                        THEN lower(FirstName) || ' ' || lower(LastName)
                        ELSE lower(LastName) || ' ' || lower(FirstName) END AS k
                 FROM Addresses WHERE FirstName <> '' AND LastName <> '')
  GROUP BY k HAVING count(*) > 1
  UNION ALL
  SELECT k FROM (SELECT lower(trim(EMail)) AS k FROM Addresses) WHERE k <> ''
  GROUP BY k HAVING count(*) > 1
  UNION ALL
  SELECT k FROM (SELECT $(printf "$phone" Phone) AS k FROM Addresses
                 UNION ALL SELECT $(printf "$phone" Mobile) FROM Addresses) WHERE k <> ''
  GROUP BY k HAVING count(*) > 1);"

sqlite3 "$db" "$query" > /dev/null  # warm the page cache
TIMEFORMAT='%R %U %S'
for ((i = 0; i < runs; ++i)); do
    { time sqlite3 "$db" "$query" > /dev/null; } 2>> "$work/cli.times"
done
read -r cli_wall cli_cpu < <(awk '{ w += $1; c += $2 + $3 } END { print w / NR * 1000, c / NR * 1000 }' \
    "$work/cli.times")

echo
echo "Duplicates among 100,000 entries (mean of each run)"
printf '  %-40s %10s %10s\n' "" "wall ms" "CPU ms"
printf '  %-40s %10.1f %10.1f\n' "read + FindDuplicateGroups" "$ours_wall" "$ours_cpu"
printf '  %-40s %10.1f %10.1f\n' "FindDuplicateGroups alone" "$group_wall" "$group_cpu"
printf '  %-40s %10.1f %10.1f\n' "sqlite3 command, GROUP BY of the keys" "$cli_wall" "$cli_cpu"
awk -v ow="$ours_wall" -v oc="$ours_cpu" -v cw="$cli_wall" -v cc="$cli_cpu" \
    'BEGIN { printf "  %-40s %10.2f %10.2f   (goal <= 3; under 1000 ms)\n", "ratio", ow / cw, oc / cc }'
