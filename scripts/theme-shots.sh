#!/usr/bin/env bash
# Pictures of every environment at the start of a level, of a hole-road and an obstacle level and of
# the progression displays, at 540 x 960 under xvfb: scripts/theme-shots.sh [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/shots}"
mkdir -p "$out"
game="$root/build/app/chaintug/chaintug"
shot() {  # name level-counter [remote json]
  local dir; dir="$(mktemp -d)"
  printf 'setpref LevelCounter int %s\nframes 40\nscreenshot %s/%s.png\n' "$2" "$out" "$1" > "$dir/s.script"
  local remote=()
  if [ -n "${3:-}" ]; then echo "$3" > "$dir/remote.json"; remote=(--remote "$dir/remote.json"); fi
  xvfb-run -a -s "-screen 0 540x960x24" "$game" "${remote[@]}" --data "$dir/data" --script "$dir/s.script" > /dev/null
}
# The default cycle: City, Desert, Winter, Forest, Railway, Hollywood, Funfair, Japan, Bridge, ten levels each.
for e in "city 2" "desert 11" "winter 21" "forest 31" "railway 41" "hollywood 51" "funfair 61" "japan 71" "bridge 81"; do
  set -- $e
  shot "env_$1" "$2"
done
shot obstacles_city_level9 8
shot holeroad_desert_level18 17
shot map_boxes_level7 6
shot map_all_level11 10 '{"Progression_Map_Type":"4"}'
echo "pictures in $out"
