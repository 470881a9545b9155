#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those that are missing.
# Usage: scripts/deps.sh build|test
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
          libsdl2-mixer-dev libbox2d-dev libsqlite3-dev nlohmann-json3-dev libssl-dev
          fonts-dejavu-core libgtest-dev libbenchmark-dev)
if [ "${1:-build}" = test ]; then
  packages+=(xvfb xauth clang-format python3)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
