#!/usr/bin/env bash
# Builds the game and runs it. Until the window front end exists the game runs
# headless: by default one minute of game time (3600 frames), printing each
# scene it enters and a closing summary. Extra arguments go to farmstand
# (for example --frames 600 --save-dir /tmp/farm).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
if [ $# -eq 0 ]; then set -- --headless --frames 3600; fi
exec build/default/farmstand "$@"
