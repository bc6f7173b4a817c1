#!/usr/bin/env bash
# Takes the README's pictures in a real window (under Xvfb when there is no
# display): the first stage with its HUD, the upgrades popup over it and the
# third stage, at 1280 x 720, into docs/. They are three of the pictures the
# layout test keeps (build/default/tests/layout-shots/<size>/<state>.png),
# which holds every screen state at every window size.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target window_tests
run=(./window_tests --gtest_filter='LayoutTest.*')
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then run=(xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"); fi
(cd build/default/tests && "${run[@]}")
shots=build/default/tests/layout-shots/1280x720
cp "$shots/built.png" docs/screenshot.png
cp "$shots/upgrades.png" docs/screenshot-popup.png
cp "$shots/stage3.png" docs/screenshot-stage3.png
echo "docs/screenshot.png docs/screenshot-popup.png docs/screenshot-stage3.png"
