#!/usr/bin/env bash
# Cross-compiles the Windows host, the stub engine and the test driver with MinGW-w64.
# Usage: host/win32/build.sh OUT_DIR. Gives OUT_DIR/bin/{orva_study.exe, data/app.so,
# host_test_driver.exe}.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
OUT="$(mkdir -p "$1" && cd "$1" && pwd)"
CXX="${ORVA_MINGW_CXX:-x86_64-w64-mingw32-g++}"
WINDRES="${ORVA_MINGW_WINDRES:-x86_64-w64-mingw32-windres}"
mkdir -p "$OUT/obj" "$OUT/bin/data"
stamp="$OUT/obj/built"
if [[ -f "$stamp" && -z "$(find "$HERE" "$HERE/../orva_engine.h" -newer "$stamp" -print -quit)" ]]; then
    echo "host/win32: up to date"
    exit 0
fi

FLAGS=(-std=c++20 -O2 -Wall -Wextra -Werror -municode -DUNICODE -D_UNICODE
    -D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -static -static-libgcc -static-libstdc++ -s)

python3 "$HERE/make_icon.py" "$OUT/obj/orva_study.ico"
"$WINDRES" -I "$OUT/obj" -I "$HERE" -O coff "$HERE/orva_study.rc" "$OUT/obj/orva_study_res.o"

"$CXX" "${FLAGS[@]}" -mwindows -o "$OUT/bin/orva_study.exe" \
    "$HERE/main.cpp" "$HERE/win32_window.cpp" "$HERE/host_window.cpp" \
    "$HERE/engine_library.cpp" "$OUT/obj/orva_study_res.o" \
    -lshell32 -lshcore -ldwmapi -lole32 -ladvapi32 &
"$CXX" "${FLAGS[@]}" -shared -o "$OUT/bin/data/app.so" "$HERE/test/stub_engine.cpp" -lgdi32 &
"$CXX" "${FLAGS[@]}" -mconsole -o "$OUT/bin/host_test_driver.exe" \
    "$HERE/test/host_test_driver.cpp" -lversion -ladvapi32 &
status=0
for job in $(jobs -p); do wait "$job" || status=1; done
if ((status == 0)); then touch "$stamp"; fi
exit "$status"
