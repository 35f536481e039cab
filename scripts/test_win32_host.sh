#!/usr/bin/env bash
# Builds the Windows host, a stub engine and the host's test driver with MinGW-w64, and runs
# the driver under wine64 on a virtual X display. Installs what is missing first, through
# setup.sh. The wine prefix lives in the build folder and is made once.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ORVA_BUILD_DIR:-$ROOT/build}/win32"
start=$SECONDS

"$ROOT/scripts/setup.sh" g++-mingw-w64-x86-64 wine64 xvfb xauth python3

WINE="$(command -v wine64 || echo /usr/lib/wine/wine64)"
WINESERVER="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
[[ -x "$WINE" ]] || { echo "test_win32_host: wine64 not found" >&2; exit 1; }

echo "test_win32_host: building in $BUILD"
"$ROOT/host/win32/build.sh" "$BUILD"

export WINEPREFIX="$BUILD/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko installers, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINE WINESERVER

# One X display for the prefix's first start and the tests; the window may be 1000 px high.
# wineserver -w waits for every wine process, so nothing outlives the display.
set +e
timeout 900 xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
    set -u
    if [[ ! -f "$WINEPREFIX/.orva_ready" ]]; then
        echo "test_win32_host: making the wine prefix (first start is slow)"
        rm -rf "$WINEPREFIX"
        timeout 300 "$WINE" wineboot --init >/dev/null 2>&1 || { echo "wineboot failed" >&2; exit 2; }
        # Unmanaged windows: with no window manager, wine would wait on each hide and close.
        timeout 60 "$WINE" reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f >/dev/null
        timeout 120 "$WINESERVER" -w
        touch "$WINEPREFIX/.orva_ready"
    fi
    cd "$0/bin"
    timeout 600 "$WINE" host_test_driver.exe
    rc=$?
    timeout 60 "$WINESERVER" -w
    exit $rc
' "$BUILD"
rc=$?
set -e
echo "test_win32_host: $((SECONDS - start)) s"
if ((rc != 0)); then
    echo "test_win32_host: FAILED (exit code $rc)" >&2
    exit 1
fi
