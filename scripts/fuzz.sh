#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: installs what is missing, builds the fuzz build
# (scripts/build.sh fuzz) and runs each libFuzzer target (all of them when none
# is named) for SECONDS (default 60), PARALLEL targets at a time (default 2),
# one process each.
# Each target's corpus is build/fuzz/corpus/TARGET, seeded from fuzz/seeds/TARGET
# and kept between runs; its log is build/fuzz/logs/TARGET.log and anything it
# finds goes to build/fuzz/findings/TARGET/. FUZZ_FLAGS adds libFuzzer options
# (e.g. FUZZ_FLAGS="-fork=1 -ignore_crashes=1" to go on past a known fault).
# Ends with a table of executions per second and coverage, and a non-zero
# status on any finding.
set -euo pipefail

bin=build/fuzz/fuzz

run_one() {
  local t=$1 seconds=$2 corpus=build/fuzz/corpus/$1 findings=build/fuzz/findings/$1
  mkdir -p "$corpus" "$findings"
  cp -n fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null || true
  # shellcheck disable=SC2086
  "$bin/$t" "$corpus" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$findings/" ${FUZZ_FLAGS:-} >"build/fuzz/logs/$t.log" 2>&1
}

# One row of the table, from the last status line libFuzzer printed.
summarize() {
  local t=$1 log=build/fuzz/logs/$1.log line rate result=clean
  line=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  field() { sed -n "s|.* $1:\{0,1\} \{1,\}\([0-9a-zA-Z/]*\).*|\1|p" <<<"$line"; }
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  [ -n "$rate" ] || rate=$(field exec/s) # fork mode prints no final stats
  if ls build/fuzz/findings/"$t"/* >/dev/null 2>&1 || grep -qE '^==[0-9]+==ERROR|^SUMMARY: ' "$log"; then
    result="FINDING (see $log)"
  fi
  printf '%-28s %10s %8s %8s %12s  %s\n' "$t" "${rate:-?}" "$(field cov)" "$(field ft)" "$(field corp)" "$result"
  [ "$result" = clean ]
}

main() {
  cd "$(dirname "$0")/.."
  local seconds=${1:-60} parallel=${PARALLEL:-2} running=0 status=0 t f
  if [ $# -gt 0 ]; then shift; fi
  scripts/deps.sh # clang and its sanitizer runtimes among them
  JOBS=${JOBS:-3} scripts/build.sh fuzz >/dev/null
  local targets=("$@")
  if [ ${#targets[@]} -eq 0 ]; then
    for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
  fi
  mkdir -p build/fuzz/logs
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export QT_QPA_PLATFORM=offscreen
  for t in "${targets[@]}"; do
    [ -x "$bin/$t" ] || { echo "no fuzz target $t" >&2; return 2; }
  done
  for t in "${targets[@]}"; do
    run_one "$t" "$seconds" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
  wait
  printf '%-28s %10s %8s %8s %12s  %s\n' target exec/s cov ft corpus result
  for t in "${targets[@]}"; do
    summarize "$t" || status=1
  done
  return $status
}

# One line read whole before it runs, so editing the script does not disturb a run.
main "$@"; exit $?
