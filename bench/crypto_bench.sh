#!/usr/bin/env bash
# The encrypted address book: how long unlocking a book of 100,000 entries takes, and how many
# password guesses per second one core tries against the first and the second version.
#
# Unlocking is DecryptDatabase as the program's start runs it: one Argon2id derivation (192 MiB),
# XChaCha20-Poly1305 over the whole file, the plain file written through a temporary file and
# flushed to disk (fsync), and SQLite's quick_check over the result. Beside it, as whole commands
# over the same book: our decrypt command, the first version's decrypt command, and openssl's
# unauthenticated ChaCha20 (`openssl enc -chacha20`, no key derivation) with and without a sync
# of its output, so that the share of the key derivation, the authentication and the checks
# shows.
#
# Guesses: against the first version an attacker computes the check byte and, for the 1 in 256
# passwords that pass it, decrypts one 100-byte chunk; against the second, every guess costs one
# Argon2id derivation. Both loops run in one process pinned to one core.
#
# Usage: bench/crypto_bench.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
driver="$build/bench/crypto_bench"
template="$build/program/tessalynx_corvana_peoplefile.sqlite"
runs=${CRYPTO_BENCH_RUNS:-7}
guess_seconds=${CRYPTO_BENCH_GUESS_SECONDS:-10}
work=$(mktemp -d "$build/crypto-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

password='Käse-Ж!pw7'
"$driver" make-book "$template" book.sqlite 100000
cp book.sqlite plain.sqlite
"$driver" encrypt plain.sqlite book.enc "$password"
"$driver" encrypt-v1 book.sqlite book-v1.enc "$password"
key=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
iv=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
openssl enc -chacha20 -K "$key" -iv "$iv" -in book.sqlite -out stream.enc

# Milliseconds the command takes, to three decimals.
milliseconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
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
    rm -f plain.sqlite stream.sqlite
    record decrypt_v2 "$driver" decrypt book.enc plain.sqlite "$password"
    rm -f plain.sqlite
    record decrypt_v1 "$driver" decrypt book-v1.enc plain.sqlite "$password"
    record openssl openssl enc -chacha20 -d -K "$key" -iv "$iv" -in stream.enc -out stream.sqlite
    record openssl_sync sh -c '"$@" && sync stream.sqlite' sh openssl enc -chacha20 -d \
        -K "$key" -iv "$iv" -in stream.enc -out stream.sqlite
done
cmp -s plain.sqlite book.sqlite || { echo "our decryption changed the book" >&2; exit 1; }
cmp -s stream.sqlite book.sqlite || { echo "openssl round trip failed" >&2; exit 1; }

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
for name in "${!times[@]}"; do times[$name]=$(median <<<"${times[$name]}"); done

echo "book: 100000 entries, $(stat -c %s book.sqlite) bytes; median of $runs runs"
rm -f plain.sqlite
"$driver" unlock book.enc plain.sqlite "$password" "$runs"
printf '%-44s %10s %8s\n' "whole command, milliseconds" time "ratio"
for name in decrypt_v2 decrypt_v1 openssl openssl_sync; do
    printf '%-44s %10s %8s\n' "$name" "${times[$name]}" \
        "$(awk -v a="${times[$name]}" -v b="${times[decrypt_v2]}" 'BEGIN { printf "%.2f", a / b }')"
done
echo "(ratio: the command's time / our second-version decrypt)"
taskset -c 0 "$driver" guesses book-v1.enc book.enc "$guess_seconds"
"$driver" memory 64
