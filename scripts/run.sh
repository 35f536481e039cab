#!/usr/bin/env bash
# Installs what is missing, builds, and starts the app (the offline demo backend
# unless ORVA_API_BASE_URL names a service).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ORVA_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"
if [[ -x "$BUILD/host/orva_study" ]]; then
    exec "$BUILD/host/orva_study" "$@"
fi
echo "run: the libraries are built; the app program does not exist yet, so nothing was started."
