#!/usr/bin/env bash
# Builds the libraries, the host and the test programs with GCC under AddressSanitizer (with
# LeakSanitizer) and UndefinedBehaviorSanitizer in build-sanitize/ (or $ORVA_SANITIZE_DIR), in
# unity batches, and runs every test there. Any report fails its test. Uses $ORVA_JOBS parallel
# jobs (default: all cores).
#
#     scripts/sanitize.sh                         # everything
#     scripts/sanitize.sh test_core test_data     # these test programs only (CI's subset)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ORVA_SANITIZE_DIR:-$ROOT/build-sanitize}"
JOBS="${ORVA_JOBS:-$(nproc)}"
# GCC 12 ships its sanitizer runtimes with the compiler the build already uses.
"$ROOT/scripts/setup.sh"

# Unity batches, as in the plain build: one file at a time costs two thirds more processor time,
# which a two-core machine cannot spare ($ORVA_SANITIZE_UNITY=OFF builds file by file, which also
# finds a file that misses an include). -Og compiles the instrumented code in 70 % of -O1's
# processor time, and its tests take a tenth longer; line tables (-g1) are all the reports need.
# The undefined-behaviour checks watch the code under test; the test programs' own code, under
# the address and leak checks only, then compiles in three fifths of the time.
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [[ ! -f "$BUILD/build.ninja" ]]; then
    CC=gcc CXX=g++ cmake -S "$ROOT" -B "$BUILD" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Og -g1" \
        -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="$FLAGS" \
        -DCMAKE_SHARED_LINKER_FLAGS="$FLAGS" -DORVA_UNITY="${ORVA_SANITIZE_UNITY:-ON}" \
        -DORVA_TEST_OPTIONS=-fno-sanitize=undefined \
        -DORVA_BUILD_BENCH=OFF -DORVA_BUILD_TOOLS=OFF >/dev/null
fi
SELECT=()
if (($#)); then
    # The named programs (each entry of a sharded one: test_app.shard3), and the compile-fail
    # checks of the state layer with its tests.
    SELECT=(-R "^($(IFS='|'; echo "$*"))(\.shard[0-9]+)?\$|^state\.ListenResult")
    cmake --build "$BUILD" --parallel "$JOBS" --target "$@"
else
    cmake --build "$BUILD" --parallel "$JOBS"
fi

cd "$BUILD"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The web view's tests drive the browser engine, a prebuilt Chromium whose allocator and threads
# the sanitizers cannot follow; they run in the plain build (scripts/test.sh) only.
ctest --output-on-failure --parallel "$JOBS" --timeout 600 -E '^test_web$' "${SELECT[@]}"
