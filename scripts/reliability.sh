#!/usr/bin/env bash
# The reliability harnesses, each printing one summary line:
#
#   crash-save: kills=50 failures=0 ...     SIGKILL during saves, then a fresh start
#   soak: hours=1.00 checks=60 failures=0 ...  farmstand-sim with its invariant checks
#                                              (the money account, no growth, earnings every game hour)
#   fuzz: targets=4 seconds=... execs=...   the libFuzzer targets (long form only)
#
# `scripts/reliability.sh quick` is what CI runs (50 kills and one game hour on
# the CI build); `scripts/reliability.sh long` runs 1000 kills, 24 game hours
# and the fuzz targets for FUZZ_SECONDS each (default 1800). The disk-full and
# read-only cases are tests (reliability_tests) and run with the others.
set -euo pipefail
cd "$(dirname "$0")/.."
form="${1:-quick}"
build="${RELIABILITY_BUILD:-build/ci}"
case "$form" in
  quick) kills=50 minutes=60 ;;
  long) kills=1000 minutes=1440 ;;
  *) echo "usage: scripts/reliability.sh [quick|long]" >&2; exit 2 ;;
esac
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/tests/farmstand-crash-save" --kills "$kills" --seed 1 --dir "$work/crash" 2>"$work/crash.err" | tail -1 \
  || { status=1; cat "$work/crash.err" >&2; }
# The sanitizer holds freed memory back (its quarantine, 256 MB by default)
# to catch late uses; it fills over hours and would read as growth, so the
# soak keeps it small.
ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=8" "$build/tools/farmstand-sim" --minutes "$minutes" --time-scale 20 --seed 1 --quiet --check-invariants \
  --save-dir "$work/soak" | grep '^soak:' || status=1
if [ "$form" = long ]; then
  scripts/fuzz.sh "${FUZZ_SECONDS:-1800}" || status=1
fi
exit $status
