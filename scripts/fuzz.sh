#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: installs what is missing, builds the fuzz build
# (scripts/build.sh fuzz) and runs each libFuzzer target (all of them when none
# is named) for SECONDS (default 60), PARALLEL targets at a time (default 2),
# one process each.
# Each target's corpus is build/fuzz/corpus/TARGET, seeded from fuzz/seeds/TARGET
# and kept between runs; its log is build/fuzz/logs/TARGET.log and anything it
# finds goes to build/fuzz/findings/TARGET/. Inputs that only ran slowly (a
# busy machine makes many) go to build/fuzz/slow/TARGET/ and are counted apart:
# they are no finding. Each target runs in its own session with its own
# temporary, settings, data and cache folders (in /dev/shm where it can);
# all are cleared when it ends, so nothing it started or wrote is left behind. FUZZ_FLAGS adds libFuzzer options (e.g.
# FUZZ_FLAGS="-fork=1 -ignore_crashes=1" to go on past a known fault).
# Ends with a table of executions per second, coverage, slow inputs and whether
# coverage still grew in the last tenth of the run, and a
# non-zero status only for a crash, a hang past the time-out, a leak, a
# sanitizer report or running out of memory.
set -euo pipefail

bin=build/fuzz/fuzz

run_one() {
  local t=$1 seconds=$2 corpus=build/fuzz/corpus/$1 findings=build/fuzz/findings/$1
  local slow=build/fuzz/slow/$1 tmp pid rc=0
  # In memory where there is some: targets that sync what they write run
  # many times faster there.
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    tmp=$(mktemp -d /dev/shm/tamrin-fuzz-"$t"-XXXXXX)
  else
    tmp=$PWD/build/fuzz/tmp/$t
    rm -rf "$tmp"
  fi
  rm -rf "$slow"
  # What an earlier run found is kept aside in build/fuzz/earlier/TARGET, so
  # the table counts only what this run finds.
  if ls "$findings"/* >/dev/null 2>&1; then
    mkdir -p build/fuzz/earlier/"$t"
    mv -f "$findings"/* build/fuzz/earlier/"$t"/
  fi
  mkdir -p "$corpus" "$findings" "$slow" "$tmp"/config "$tmp"/data "$tmp"/cache
  mkdir -m 700 "$tmp"/runtime
  cp -n fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null || true
  # setsid: the target leads a process group of its own, so whatever it
  # started and left running is ended with it below.
  # shellcheck disable=SC2086
  TMPDIR=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache \
    XDG_RUNTIME_DIR=$tmp/runtime setsid "$bin/$t" "$corpus" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$findings/" ${FUZZ_FLAGS:-} >"build/fuzz/logs/$t.log" 2>&1 &
  pid=$!
  wait "$pid" || rc=$?
  kill -KILL -- -"$pid" 2>/dev/null || true
  rm -rf "$tmp"
  echo "$rc" >"build/fuzz/logs/$t.status"
  local f
  for f in "$findings"/slow-unit-*; do
    [ -e "$f" ] && mv -f "$f" "$slow"/
  done
  return 0
}

# One row of the table, from the last status line libFuzzer printed. A
# finding is an input saved for a crash, leak, time-out or memory (the slow
# units were moved apart), a sanitizer or libFuzzer error in the log, or the
# target's failing exit.
summarize() {
  local t=$1 log=build/fuzz/logs/$1.log line rate result=clean slow grows rc
  line=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  field() { sed -n "s|.* $1:\{0,1\} \{1,\}\([0-9a-zA-Z/]*\).*|\1|p" <<<"$line"; }
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  [ -n "$rate" ] || rate=$(field exec/s) # fork mode prints no final stats
  slow=$(find build/fuzz/slow/"$t" -type f 2>/dev/null | wc -l)
  # grows: coverage still rose in the last tenth of the executions, so a
  # longer run may reach more.
  grows=$(awk '/^#[0-9]+/ && / cov: / { k++; n[k] = substr($1, 2) + 0
             for (i = 1; i < NF; i++) if ($i == "cov:") c[k] = $(i + 1) + 0 }
           END { if (!k) { print "?"; exit }
                 base = c[1]; for (j = 1; j <= k; j++) if (n[j] <= 0.9 * n[k]) base = c[j]
                 print (c[k] > base ? "yes" : "no") }' "$log" 2>/dev/null || echo '?')
  rc=$(cat "build/fuzz/logs/$t.status" 2>/dev/null || echo '?')
  if ls build/fuzz/findings/"$t"/* >/dev/null 2>&1 || grep -qE '^==[0-9]+== ?ERROR|^SUMMARY: ' "$log" ||
    [ "$rc" != 0 ]; then
    result="FINDING (see $log)"
  fi
  printf '%-28s %10s %8s %8s %12s %6s %6s  %s\n' "$t" "${rate:-?}" "$(field cov)" "$(field ft)" "$(field corp)" \
    "$slow" "$grows" "$result"
  [ "$result" = clean ]
}

main() {
  cd "$(dirname "$0")/.."
  local seconds=${1:-60} parallel=${PARALLEL:-2} running=0 status=0 t f
  if [ $# -gt 0 ]; then shift; fi
  scripts/deps.sh # clang and its sanitizer runtimes among them
  JOBS=${JOBS:-2} scripts/build.sh fuzz >/dev/null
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
  printf '%-28s %10s %8s %8s %12s %6s %6s  %s\n' target exec/s cov ft corpus slow grows result
  for t in "${targets[@]}"; do
    summarize "$t" || status=1
  done
  return $status
}

# One line read whole before it runs, so editing the script does not disturb a run.
main "$@"; exit $?
