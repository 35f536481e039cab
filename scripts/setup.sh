#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the app need, and any further
# packages named as arguments. Idempotent and quiet when everything is already there.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache lld clang-format-14
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-pdf-dev qt6-webengine-dev qt6-webchannel-dev
    qcoro-qt6-dev qtkeychain-qt6-dev nlohmann-json3-dev zlib1g-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev poppler-utils
    fonts-noto-core fonts-noto-ui-core fonts-lmodern
    python3-fonttools python3-brotli fonts-material-design-icons-iconfont
    libegl-mesa0 libgl1-mesa-dri libegl-dev libgles-dev
)
# The font packages come from npm (scripts/fetch_fonts.sh).
command -v npm >/dev/null || PACKAGES+=(npm)
PACKAGES+=("$@")

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    SUDO=""
    if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q >/dev/null || true
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

"$(dirname "$0")/fetch_fonts.sh"
