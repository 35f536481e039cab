#!/usr/bin/env bash
# Renders the formula corpus twice, for comparison by eye: with our engine (orva.png) and with
# KaTeX in headless Chromium (katex.png), into <build>/formula_sheet/. A developer tool: it
# needs npm (KaTeX) and Debian's chromium, works offline once KaTeX is installed, and is
# never part of the CI run or of the application.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD="${ORVA_BUILD_DIR:-$ROOT/build}"
OUT="$BUILD/formula_sheet"
SIZES="${SIZES:-18,30}"
STYLE="${STYLE:-display}"
FROM="${FROM:-0}"    # a slice of the corpus, for a closer look
COUNT="${COUNT:-100000}"

CHROMIUM="$(command -v chromium || command -v chromium-browser || true)"
if [[ -z "$CHROMIUM" ]]; then
    echo "compare.sh: needs Debian's chromium (apt-get install chromium)" >&2
    exit 1
fi

mkdir -p "$OUT/katex"
cmake --build "$BUILD" --target formula_sheet >/dev/null
"$BUILD/tools/formula_sheet/formula_sheet" --sizes "$SIZES" --math-style "$STYLE" --from "$FROM" \
    --count "$COUNT" --out "$OUT/orva.png"

cp "$HERE/katex/package.json" "$HERE/katex/package-lock.json" "$HERE/katex/render.mjs" "$OUT/katex/"
if [[ ! -d "$OUT/katex/node_modules/katex" ]]; then
    (cd "$OUT/katex" && npm ci --no-audit --no-fund --silent)
fi
node "$OUT/katex/render.mjs" "$HERE/corpus.txt" "$OUT/katex.html" "$SIZES" "$STYLE" "$FROM" "$COUNT"

# The page is as tall as our sheet, give or take; extra height only adds white.
read -r WIDTH HEIGHT < <(python3 -c "import struct;f=open('$OUT/orva.png','rb');f.seek(16);w,h=struct.unpack('>II',f.read(8));print(w+w//3,h+h//5)")
"$CHROMIUM" --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --allow-file-access-from-files --window-size="$WIDTH,$HEIGHT" \
    --screenshot="$OUT/katex.png" "file://$OUT/katex.html" 2>/dev/null
echo "compare.sh: $OUT/orva.png and $OUT/katex.png"
