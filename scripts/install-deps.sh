#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need. Idempotent and quiet
# when everything is already present.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libsqlite3-dev
  nlohmann-json3-dev libcpp-httplib-dev libssl-dev ca-certificates libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-dev libgles-dev libegl1 libgles2 libegl-mesa0
  fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
