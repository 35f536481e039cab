#!/usr/bin/env bash
# Fills the git-ignored assets/fonts/ from the npm packages pinned in tools/fonts/ (run by
# setup.sh): weights 400 to 800 of the text families, the 400 weight of the icon fonts, the
# Alexandria TTFs merged from the package's WOFF2 subsets, and "Orva Symbols" made from
# Debian's Noto Sans Symbols 2. Does nothing when the pinned set is already in place.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SRC="$ROOT/tools/fonts"
OUT="$ROOT/assets/fonts"
PY=/usr/bin/python3 # Debian's, which has fontTools and brotli
stamp="$(cat "$SRC/package-lock.json" "$SRC/build_fonts.py" "$0" | sha256sum | cut -d' ' -f1)"
if [[ -f "$OUT/.stamp" && "$(cat "$OUT/.stamp")" == "$stamp" ]]; then
    exit 0
fi
echo "fonts: fetching the pinned font packages"
(cd "$SRC" && npm ci --no-audit --no-fund --ignore-scripts --silent)
MODULES="$SRC/node_modules"
rm -rf "$OUT.tmp"
mkdir -p "$OUT.tmp"
for family in tajawal cairo readex-pro ibm-plex-sans-arabic almarai noto-kufi-arabic; do
    for weight in 400Regular 500Medium 600SemiBold 700Bold 800ExtraBold; do
        for file in "$MODULES/@expo-google-fonts/$family/$weight/"*.ttf; do
            [[ -f "$file" ]] && cp "$file" "$OUT.tmp/"
        done
    done
done
cp "$MODULES/@expo-google-fonts/material-symbols-rounded/400Regular/"*.ttf \
    "$MODULES/@expo-google-fonts/material-symbols-outlined/400Regular/"*.ttf \
    "$MODULES/@expo-google-fonts/material-symbols/400Regular_Filled/"*.ttf "$OUT.tmp/"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for weight in 400 500 600 700 800; do
    for subset in arabic latin; do
        cp "$MODULES/@fontsource/alexandria/files/alexandria-$subset-$weight-normal.woff2" "$work/"
    done
    "$PY" "$SRC/build_fonts.py" alexandria "$OUT.tmp/Alexandria_$weight.ttf" "$weight" \
        "$work/alexandria-arabic-$weight-normal.woff2" "$work/alexandria-latin-$weight-normal.woff2"
done
"$PY" "$SRC/build_fonts.py" rename "$OUT.tmp/OrvaSymbols-Regular.ttf" "Orva Symbols" \
    /usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf
echo "$stamp" >"$OUT.tmp/.stamp"
rm -rf "$OUT"
mv "$OUT.tmp" "$OUT"
echo "fonts: $(find "$OUT" -name '*.ttf' | wc -l) files in assets/fonts/"
