#!/usr/bin/env bash
# Builds everything and runs every test. The optional argument names a CMake
# preset: "default" (the default) or "ci" (warnings as errors, AddressSanitizer
# and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/setup-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
