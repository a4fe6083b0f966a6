#!/usr/bin/env bash
# The encrypted database file against one AES-128-CFB stream of the openssl command over the same
# 64 MiB SQLite database. Everything is timed the same way: the whole command, process start and
# file reading and writing included; median of several runs with warm files.
#
# Our commands write through a temporary file that they flush to disk (fsync) before renaming it,
# and decryption also runs SQLite's quick_check over the result; openssl only writes. So openssl is
# timed twice: as it is, and followed by `sync FILE`, which flushes its output the same way.
#
# Usage: bench/crypto_bench.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
driver="$build/bench/crypto_bench"
runs=${CRYPTO_BENCH_RUNS:-7}
work=$(mktemp -d "$build/crypto-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

password='Käse-Ж!pw7'
"$driver" make-db database.sqlite 64
read -r key iv < <("$driver" key "$password")
openssl_cfb=(openssl enc -aes-128-cfb -K "$key" -iv "$iv")

# Milliseconds the command takes, to three decimals.
milliseconds() {
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    echo "$(((end - start) / 1000))" | awk '{ printf "%.3f\n", $1 / 1000 }'
}

declare -A times
record() {
    local name=$1
    shift
    times[$name]+="$(milliseconds "$@") "
}

for ((run = 0; run < runs; ++run)); do
    cp database.sqlite plain.sqlite
    sync # the copy's write-back would otherwise fall into the next measurement
    record our_encrypt "$driver" encrypt plain.sqlite plain.sqlite.enc "$password"
    record our_decrypt "$driver" decrypt plain.sqlite.enc plain.sqlite "$password"
    record openssl_encrypt "${openssl_cfb[@]}" -in database.sqlite -out stream.enc
    record openssl_decrypt "${openssl_cfb[@]}" -d -in stream.enc -out stream.sqlite
    record openssl_encrypt_sync sh -c '"$@" && sync stream.enc' sh "${openssl_cfb[@]}" \
        -in database.sqlite -out stream.enc
    record openssl_decrypt_sync sh -c '"$@" && sync stream.sqlite' sh "${openssl_cfb[@]}" -d \
        -in stream.enc -out stream.sqlite
done
cmp -s plain.sqlite database.sqlite || { echo "our round trip changed the database" >&2; exit 1; }
cmp -s stream.sqlite database.sqlite || { echo "openssl round trip failed" >&2; exit 1; }

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
for name in "${!times[@]}"; do times[$name]=$(median <<<"${times[$name]}"); done

size=$(stat -c %s database.sqlite)
echo "database: $size bytes; median of $runs runs, milliseconds per whole command"
printf '%-8s %10s %14s %10s %14s %10s\n' "" ours "openssl enc" ratio "openssl+sync" ratio
for direction in encrypt decrypt; do
    ours=${times[our_$direction]}
    stream=${times[openssl_$direction]}
    synced=${times[openssl_${direction}_sync]}
    printf '%-8s %10s %14s %10s %14s %10s\n' "$direction" "$ours" "$stream" \
        "$(awk -v a="$ours" -v b="$stream" 'BEGIN { printf "%.2f", a / b }')" "$synced" \
        "$(awk -v a="$ours" -v b="$synced" 'BEGIN { printf "%.2f", a / b }')"
done
"$driver" memory 64
