#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang) and runs each for
# SECONDS (default 60) on its corpus, all five side by side. Each target uses
# one process, or with FUZZ_WORKERS=N (FUZZ_WORKERS_<target>=N for one
# target) N processes in libFuzzer's fork mode, which goes on after a
# finding, so one long run collects every fault it meets.
# Seeds come from fuzz/corpus/<target>/ (kept inputs and regression cases),
# from data/ and from the saves of a short farmstand-sim run. Prints one line:
#
#   fuzz: targets=5 seconds=60 execs=1234567 crashes=0 leaks=0 timeouts=0 ooms=0
#
# and exits 1 when any target found something (its input is kept under
# build/fuzz/findings/<target>/; the run before's are moved to
# build/fuzz/findings.previous/). The executions counted are those of the
# finished jobs (in fork mode, the job cut off at the end is not counted).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
FARMSTAND_FUZZ=1 scripts/setup-deps.sh
cmake --preset fuzz -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-4}" >/dev/null
# The seed saves come from the CI build's farmstand-sim (built when missing).
sim="${FUZZ_SIM:-build/ci/tools/farmstand-sim}"
if [ ! -x "$sim" ]; then
  cmake --preset ci -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build --preset ci -j "${FUZZ_BUILD_JOBS:-4}" --target farmstand-sim >/dev/null
fi

work=build/fuzz/run
rm -rf "$work" build/fuzz/findings.previous
if [ -d build/fuzz/findings ]; then mv build/fuzz/findings build/fuzz/findings.previous; fi
mkdir -p "$work" build/fuzz/findings
targets=(FuzzSheets FuzzSaveDocument FuzzWorldSlots FuzzDocuments FuzzNavTiles)
for t in "${targets[@]}"; do
  mkdir -p "$work/$t" "build/fuzz/findings/$t"
  if [ -d "fuzz/corpus/$t" ]; then cp -r "fuzz/corpus/$t/." "$work/$t/"; fi
done

# Seeds from the data and from real saves.
cp data/SpecData.json "$work/FuzzSheets/"
cp data/scenes/*.json data/templates/*.json "$work/FuzzDocuments/"
# The baked meshes without their 64-byte header: the mesh data itself.
for f in data/navmesh/*.bin; do
  [ -e "$f" ] || continue
  tail -c +65 "$f" >"$work/FuzzNavTiles/$(basename "$f")"
done
saves="$(mktemp -d)"
trap 'rm -rf "$saves"' EXIT
"$sim" --minutes 5 --quiet --save-dir "$saves" >/dev/null
python3 - "$saves/save.db" "$work" <<'PY'
import sqlite3, sys, os
db, work = sys.argv[1], sys.argv[2]
rows = sqlite3.connect(db).execute("SELECT key, value FROM save_values").fetchall()
for i, (key, value) in enumerate(rows):
    data = value if isinstance(value, bytes) else str(value).encode()
    if key == "UserData":
        open(os.path.join(work, "FuzzSaveDocument", "save"), "wb").write(data)
    else:
        # A slot payload, behind each possible first byte that picks the slot.
        for pick in range(8):
            open(os.path.join(work, "FuzzWorldSlots", "slot-%d-%d" % (i, pick)), "wb").write(bytes([pick]) + data)
PY

# A target's worker count; empty when none is set (one plain process).
workers() {
  local var="FUZZ_WORKERS_$1"
  echo "${!var:-${FUZZ_WORKERS:-}}"
}
run() {
  local t="$1" n
  n="$(workers "$t")"
  local mode=()
  if [ -n "$n" ]; then mode=(-fork="$n" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1); fi
  nice -n 10 "build/fuzz/fuzz/$t" "$work/$t" "${mode[@]}" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=3072 -max_len=16384 -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$t/" \
    >"$work/$t.log" 2>&1 || true
}
# Executions of one target: its final statistics, or in fork mode the
# running total the parent prints after each finished job ("#N: cov: ...").
executions() {
  local log="$1" n
  if [ -n "$(workers "$2")" ]; then
    n=$(grep -ao '#[0-9]*: cov:' "$log" | tail -1 | tr -dc '0-9' || true)
  else
    n=$(grep -ao 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  fi
  echo "${n:-0}"
}
for t in "${targets[@]}"; do run "$t" & done
wait

execs=0 crashes=0 leaks=0 timeouts=0 ooms=0
for t in "${targets[@]}"; do
  n=$(executions "$work/$t.log" "$t")
  execs=$((execs + n))
  for f in build/fuzz/findings/$t/*; do
    [ -e "$f" ] || continue
    case "$(basename "$f")" in
      crash-*) crashes=$((crashes + 1)) ;;
      leak-*) leaks=$((leaks + 1)) ;;
      timeout-*) timeouts=$((timeouts + 1)) ;;
      oom-*) ooms=$((ooms + 1)) ;;
    esac
    echo "fuzz: $t found $(basename "$f") (log: $work/$t.log)" >&2
  done
done
echo "fuzz: targets=${#targets[@]} seconds=$seconds execs=$execs crashes=$crashes leaks=$leaks timeouts=$timeouts ooms=$ooms"
[ $((crashes + leaks + timeouts + ooms)) -eq 0 ]
