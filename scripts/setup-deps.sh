#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root it
# installs what is missing with apt-get; otherwise it prints the apt-get line.
set -euo pipefail

# Google Benchmark is always needed: the CI build runs a quick form of the benchmarks.
packages=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libglm-dev libsqlite3-dev libgtest-dev libgmock-dev
          librecast-dev libbenchmark-dev)
# The window: SDL2 with its text and image libraries, OpenGL (Mesa), Dear
# ImGui, the fonts it draws with, and Xvfb for window tests without a screen.
packages+=(libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libgl-dev libgl1-mesa-dri libimgui-dev
           fonts-dejavu-core fonts-noto-cjk xvfb xauth)
if [ "${FARMSTAND_FUZZ:-0}" = 1 ]; then packages+=(clang-16 libclang-rt-16-dev); fi
# The balance plot (tools/plot_balance.py).
if [ "${FARMSTAND_PLOT:-0}" = 1 ]; then packages+=(python3-matplotlib); fi
# The icon pictures' regeneration (tools/make_icons.py); the build reads the PNGs.
if [ "${FARMSTAND_ICONS:-0}" = 1 ]; then packages+=(python3-pil); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
