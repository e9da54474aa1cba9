#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (e.g. --headless --script FILE).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
# A window needs a display; without one only the runs that need no window make sense.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  windowless=0
  for a in "$@"; do
    case "$a" in --headless | --script | --screenshot) windowless=1 ;; esac
  done
  if [ "$windowless" = 0 ]; then
    echo "run.sh: no display found (DISPLAY and WAYLAND_DISPLAY are not set), so the game has no window to open." >&2
    echo "  Run it from a desktop session, or under a virtual display: xvfb-run bash scripts/run.sh" >&2
    echo "  Without a window: bash scripts/run.sh --headless --script FILE" >&2
    echo "  Offscreen frames: bash scripts/run.sh --screenshot FILE --frames N" >&2
    exit 1
  fi
fi
BUILD_DIR="$build" bash "$root/scripts/build.sh" --target chaintug >&2
exec "$build/app/chaintug/chaintug" "$@"
