#!/usr/bin/env bash
# Installs what is missing, builds the program and its library, and starts the app: on the
# offline demo backend unless ORVA_API_BASE_URL names a service ("https://host/api/v1").
# Arguments are passed to the program.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ORVA_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" --target orva_study
if [[ -z "${ORVA_API_BASE_URL:-}" ]]; then
    echo "run: no ORVA_API_BASE_URL, so the app runs on the offline demo backend."
fi
exec "$BUILD/host/orva_study" "$@"
