#!/usr/bin/env bash
# Builds the game and runs it: in a window when there is a display, else
# headless for one minute of game time (3600 frames), printing each scene it
# enters and a closing summary. Extra arguments go to farmstand (for example
# --frames 600 --save-dir /tmp/farm, or --headless to skip the window).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
headless=0
for a in "$@"; do [ "$a" = --headless ] && headless=1; done
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display, so the game runs headless (set DISPLAY for the window)"
  if [ $# -eq 0 ]; then set -- --frames 3600; fi
  exec build/default/farmstand --headless "$@"
fi
if [ "$headless" = 1 ]; then
  echo "run.sh: headless, as asked"
else
  echo "run.sh: opening the game's window on display ${DISPLAY:-$WAYLAND_DISPLAY}"
fi
exec build/default/farmstand "$@"
