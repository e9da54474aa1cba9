#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (e.g. --headless --script FILE).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
BUILD_DIR="$build" bash "$root/scripts/build.sh" --target chaintug >&2
exec "$build/app/chaintug/chaintug" "$@"
