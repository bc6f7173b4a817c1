#!/usr/bin/env bash
# Bakes the navigation meshes a fresh game builds on its way into the first
# stage into data/navmesh/, where the game loads them instead of building.
# Each file is named by a hash of the build's inputs, so a stage edited since
# simply builds again (and this script bakes it anew).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target farmstand >/dev/null
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
build/default/farmstand --headless --frames 1200 --save-dir "$dir" >/dev/null
rm -rf data/navmesh
mkdir -p data/navmesh
cp "$dir"/navmesh/*.bin data/navmesh/
echo "bake-navmesh: $(ls data/navmesh | wc -l) meshes in data/navmesh"
