#!/usr/bin/env bash
# Builds the libraries and test programs with clang 14 under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/ (or $ORVA_SANITIZE_DIR) and runs every test there.
# Any finding fails its test. Uses $ORVA_JOBS parallel jobs (default: all cores).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ORVA_SANITIZE_DIR:-$ROOT/build-sanitize}"
JOBS="${ORVA_JOBS:-$(nproc)}"
"$ROOT/scripts/setup.sh" clang-14 libclang-rt-14-dev llvm-14

# UBSan's `function` check cannot compile the coroutine code, so it stays off. -O1 keeps the
# build and the instrumented tests reasonably fast while keeping stacks readable.
FLAGS="-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined"
FLAGS+=" -fno-omit-frame-pointer"
if [[ ! -f "$BUILD/build.ninja" ]]; then
    CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
        -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="$FLAGS" \
        -DCMAKE_SHARED_LINKER_FLAGS="$FLAGS" \
        -DORVA_BUILD_BENCH=OFF -DORVA_BUILD_TOOLS=OFF >/dev/null
fi
cmake --build "$BUILD" --parallel "$JOBS"

cd "$BUILD"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
ctest --output-on-failure --parallel "$JOBS" --timeout 600
