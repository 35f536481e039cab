#!/usr/bin/env bash
# Builds a fuzzer with clang (ASan + UBSan + libFuzzer) in <build>-fuzz and runs it.
#   fuzz/run.sh [total runs, default 10000000] [jobs, default nproc] [math (default) | json]
# Never part of the CI run. Needs clang and libclang-rt-14-dev.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
BUILD="${ORVA_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
RUNS="${1:-10000000}"
JOBS="${2:-$(nproc)}"
TARGET="${3:-math}"

if [[ ! -f "$BUILD/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORVA_BUILD_FUZZERS=ON -DORVA_BUILD_TESTS=OFF -DORVA_BUILD_BENCH=OFF \
        -DORVA_BUILD_TOOLS=OFF >/dev/null
fi
cmake --build "$BUILD" --parallel "$JOBS" --target "fuzz_$TARGET"

SEEDS="$BUILD/fuzz-seeds-$TARGET"
WORK="$BUILD/fuzz-corpus-$TARGET"
mkdir -p "$SEEDS" "$WORK"
if [[ "$TARGET" == json ]]; then
    # Seeds: the demo's content files and the record fixtures (the fuzzer reads their first
    # 4096 bytes, enough to nest far past the parse's bound).
    cp "$ROOT"/assets/demo/*.json "$ROOT"/tests/models/fixtures/*.json "$SEEDS"/ 2>/dev/null || true
    printf '%*s' 3000 '' | tr ' ' '[' >"$SEEDS/deep"
    DICT=()
else
    # Seeds: every formula of the corpus, in each of the four sizes.
    i=0
    grep -v '^#' "$ROOT/tools/formula_sheet/corpus.txt" | while IFS= read -r line; do
        [[ -z "$line" ]] && continue
        printf '\x2d%s' "$line" >"$SEEDS/seed-$i"
        i=$((i + 1))
    done
    DICT=(-dict="$HERE/math.dict")
fi

cd "$BUILD"
# Purging the allocator every second (libFuzzer's default) costs most of the run under ASan:
# every size class is handed back to the kernel and faulted in again.
PER_JOB=$((RUNS / JOBS))
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" LSAN_OPTIONS="suppressions=$HERE/lsan.supp" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    "./fuzz/fuzz_$TARGET" -jobs="$JOBS" -workers="$JOBS" -runs="$PER_JOB" -max_len=4096 -timeout=30 \
    -purge_allocator_interval=-1 -rss_limit_mb=2048 "${DICT[@]}" -print_final_stats=1 "$WORK" "$SEEDS"
echo "fuzz/run.sh: $JOBS jobs x $PER_JOB runs; logs: $BUILD/fuzz-*.log"
