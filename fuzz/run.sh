#!/usr/bin/env bash
# Builds the math fuzzer with clang (ASan + UBSan + libFuzzer) in <build>-fuzz and runs it.
#   fuzz/run.sh [total runs, default 10000000] [jobs, default nproc]
# Never part of the CI run. Needs clang and libclang-rt-14-dev.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
BUILD="${ORVA_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
RUNS="${1:-10000000}"
JOBS="${2:-$(nproc)}"

if [[ ! -f "$BUILD/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORVA_BUILD_FUZZERS=ON -DORVA_BUILD_TESTS=OFF -DORVA_BUILD_BENCH=OFF \
        -DORVA_BUILD_TOOLS=OFF >/dev/null
fi
cmake --build "$BUILD" --target fuzz_math

# Seeds: every formula of the corpus, in each of the four sizes.
SEEDS="$BUILD/fuzz-seeds"
WORK="$BUILD/fuzz-corpus"
mkdir -p "$SEEDS" "$WORK"
i=0
grep -v '^#' "$ROOT/tools/formula_sheet/corpus.txt" | while IFS= read -r line; do
    [[ -z "$line" ]] && continue
    printf '\x2d%s' "$line" >"$SEEDS/seed-$i"
    i=$((i + 1))
done

cd "$BUILD"
# Purging the allocator every second (libFuzzer's default) costs most of the run under ASan:
# every size class is handed back to the kernel and faulted in again.
PER_JOB=$((RUNS / JOBS))
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" LSAN_OPTIONS="suppressions=$HERE/lsan.supp" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    ./fuzz/fuzz_math -jobs="$JOBS" -workers="$JOBS" -runs="$PER_JOB" -max_len=4096 -timeout=30 \
    -purge_allocator_interval=-1 -rss_limit_mb=2048 -dict="$HERE/math.dict" -print_final_stats=1 "$WORK" "$SEEDS"
echo "fuzz/run.sh: $JOBS jobs x $PER_JOB runs; logs: $BUILD/fuzz-*.log"
