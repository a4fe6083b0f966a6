#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs every target for N seconds
# (default 600), two at a time.
#   fuzz/run.sh [seconds] [target...]
# New inputs go to build-fuzz/fuzz/work/<target>/ (the repository's corpus/<target>/ is read,
# never written); inputs that broke a check land in build-fuzz/fuzz/findings/<target>/, each
# target's output in build-fuzz/fuzz/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    targets=(settings translation search_filter csv_import encrypted_file scramble conversions
             database_import vcard_import)
fi

build=build-fuzz
cmake -S . -B "$build" -DCORVANA_FUZZ=ON -DCORVANA_WX=OFF -DCORVANA_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# The checks write their files below TMPDIR; a memory file system spares the disk the flushes.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi

out=$build/fuzz
run_target() {
    local target=$1
    mkdir -p "$out/work/$target" "$out/findings/$target" "$out/logs"
    "$out/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$out/findings/$target/" \
        "$out/work/$target" "fuzz/corpus/$target" >"$out/logs/$target.log" 2>&1 || true
    local executed
    executed=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$target.log" |
               grep -o '[0-9]*$' || echo "?")
    local found
    found=$(find "$out/findings/$target" -type f | wc -l)
    echo "$target: $executed executions, $found findings"
}

failed=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
    run_target "${targets[i]}" &
    if ((i + 1 < ${#targets[@]})); then
        run_target "${targets[i + 1]}" &
    fi
    wait
done
for target in "${targets[@]}"; do
    if [[ -n $(find "$out/findings/$target" -type f) ]]; then
        failed=1
    fi
done
exit $failed
