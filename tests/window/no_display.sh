#!/bin/sh
# farmstand without a display: a message pointing at --headless and exit code 1.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" --frames 1 --save-dir "$(mktemp -d)" 2>&1)"
rc=$?
echo "$out"
[ "$rc" -eq 1 ] && echo "$out" | grep -q -- "--headless"
