#!/usr/bin/env bash
# Configures and builds chaintug. BUILD_DIR (default build) and CHAINTUG_SANITIZE=1 select the variant.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="${BUILD_DIR:-$root/build}"
args=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}")
if [ "${CHAINTUG_SANITIZE:-0}" = "1" ]; then args+=(-DCHAINTUG_SANITIZE=ON -DCHAINTUG_BENCH=OFF); fi
if [ "${CI:-}" = "true" ]; then args+=(-DCHAINTUG_WERROR=ON); fi
cmake -S "$root" -B "$build" "${args[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
