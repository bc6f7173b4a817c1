#!/usr/bin/env bash
# The reliability harnesses, each printing one summary line:
#
#   crash-save: kills=50 failures=0 ...     SIGKILL during saves, then a fresh start
#   soak: hours=1.00 checks=60 failures=0 ...  farmstand-sim with its invariant checks
#                                              (the money account, no growth, earnings every game hour)
#   fuzz: targets=4 seconds=... execs=...   the libFuzzer targets (long form only)
#   full-disk: tests=2 failures=0 ...       the save directory on a small file system
#                                           filled up, and remounted read-only (root only)
#   failed-syncs: tests=2 failures=0 ...    injected write and sync failures of a save
#   two-processes: tests=1 failures=0 ...   a second game or sim on a save directory in use
#   damaged-values: tests=... failures=0 ... save values damaged in every shape (missing, null,
#                                           another type or case, out of range; a value, a part,
#                                           a list) and saves naming ids the data lacks
#   damaged-values-slots: tests=...         the same for the world save slots
#   damaged-values-sweep: cases=... failures=0 ...  each member of a played save damaged in
#                                           turn, each started as a game
#   backend-damage: tests=... failures=0 ... the backend stand-in's file damaged, foreign, in
#                                           the way, or failing its writes
#   backend-damage-sweep: cases=... failures=0 ...  each page of its file overwritten, its tail
#                                           cut by eighths, each table reshaped
#
# `scripts/reliability.sh quick` is what CI runs (50 kills, one game hour and
# every 25th case of the damage sweeps, on the CI build);
# `scripts/reliability.sh long` runs 1000 kills, 24 game hours, every case of
# the sweeps and the fuzz targets for FUZZ_SECONDS each (default 1800). The disk classes
# are tests (table-driven; they also run with the others): each line counts
# the tests of its class, which fail when anything saved was lost or a
# start said the wrong thing.
set -euo pipefail
cd "$(dirname "$0")/.."
form="${1:-quick}"
build="${RELIABILITY_BUILD:-build/ci}"
case "$form" in
  quick) kills=50 minutes=60 every=25 ;;
  long) kills=1000 minutes=1440 every=1 ;;
  *) echo "usage: scripts/reliability.sh [quick|long]" >&2; exit 2 ;;
esac
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One summary line for a class of tests: gtest's counts.
run_class() {
  local name="$1"
  shift
  local out rc=0
  out="$("$@" 2>&1)" || rc=$?
  local passed failed skipped
  passed="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' <<<"$out" | tail -1)"
  failed="$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' <<<"$out" | tail -1)"
  skipped="$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p' <<<"$out" | tail -1)"
  passed="${passed:-0}" failed="${failed:-0}" skipped="${skipped:-0}"
  echo "$name: tests=$((passed + failed)) failures=$failed skipped=$skipped"
  if [ "$rc" -ne 0 ]; then
    status=1
    echo "$out" >&2
  fi
}
run_class full-disk "$build/tests/reliability_tests" --gtest_filter='SmallDisk.*'
run_class failed-syncs "$build/tests/reliability_tests" --gtest_filter='FailedSync.*'
run_class failed-syncs-store "$build/tests/engine_tests" --gtest_filter='SaveWriterTest.AFailed*'
run_class two-processes "$build/tests/e2e_tests" --gtest_filter='BadRunE2E.ASecondGame*'
run_class damaged-values "$build/tests/game_userdata_tests" \
  --gtest_filter='DocumentTest.*Damage*:DocumentTest.Missing*:ManagerTest.AValueThatCannot*:ManagerTest.ASaveNaming*'
run_class damaged-values-slots "$build/tests/game_world_save_tests" --gtest_filter='SlotRecordsTest.Damaged*'
run_class backend-damage "$build/tests/reliability_tests" --gtest_filter='BackendDamage.*'

# The damage sweeps: one summary line each.
for kind in values backend; do
  "$build/tests/farmstand-damage" "$kind" --every "$every" 2>"$work/damage-$kind.err" | tail -1 \
    || { status=1; cat "$work/damage-$kind.err" >&2; }
done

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
