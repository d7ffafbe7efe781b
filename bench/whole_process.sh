#!/usr/bin/env bash
# whole_process.sh [BUILD]: the program's commands measured as a user runs
# them, whole process and side by side in one run with onsgmls, cat and grep
# on the same files (best of 7 wall-clock runs each, ours and the peer's taking
# turns; peak memory of one run).
# Inputs: generated masters of 500 and 1,500 sections and their sections
# converted in English and French (rixtool genmaster and rixtool corpus).
# BUILD: a release build folder (default build/release); the in-process rows
# need its benchmarks too. Prints one row per measurement with its goal.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
rixtool=$build/tools/rixtool
bench=$build/bench
catalog=$PWD/data/sgml/catalog
runs=${RUNS:-7}
[ -x "$rixtool" ] || { echo "missing: $rixtool (scripts/build.sh release)" >&2; exit 2; }
for tool in onsgmls /usr/bin/time grep awk; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/deps.sh)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }
# best CMD...: the shortest of $runs wall-clock times of CMD (output dropped), in seconds.
best() {
  local least="" t0 t1 ns
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    ns=$((t1 - t0))
    if [ -z "$least" ] || [ "$ns" -lt "$least" ]; then least=$ns; fi
  done
  calc "$least / 1e9" 4
}
# side OURS -- THEIRS: the shortest of $runs wall-clock times of each command,
# "OURS THEIRS" in seconds. The runs alternate, so a busy spell of the machine
# falls on both commands alike instead of on whichever ran during it.
side() {
  local ours=() theirs=() leastOurs="" leastTheirs="" t
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  for _ in $(seq "$runs"); do
    t=$(runs=1 best "${ours[@]}")
    if [ -z "$leastOurs" ] || awk "BEGIN { exit !($t < $leastOurs) }"; then leastOurs=$t; fi
    t=$(runs=1 best "${theirs[@]}")
    if [ -z "$leastTheirs" ] || awk "BEGIN { exit !($t < $leastTheirs) }"; then leastTheirs=$t; fi
  done
  echo "$leastOurs $leastTheirs"
}
# peak CMD...: the peak resident memory of one run of CMD, in MB.
peak() {
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 || true
  calc "$(tail -1 "$work/rss") / 1024" 1
}
megabytes() { calc "$(cat "$@" | wc -c) / 1048576" 2; }
row() { printf '%-44s %-52s %s\n' "$1" "$2" "$3"; }
# The mean real time (ms) of one benchmark from a CSV report.
benchTime() { awk -F, -v name="\"$2\"" '$1 == name { print $3 }' "$1"; }

echo "Generating inputs in $work ..."
for n in 500 1500; do
  "$rixtool" genmaster "$n" > "$work/master$n.sgm"
  "$rixtool" corpus "$work/corpus$n" "$n" > /dev/null
done

row "work" "figures" "goal"
for n in 500 1500; do
  m=$work/master$n.sgm
  size=$(megabytes "$m")
  read -r ours theirs < <(side "$rixtool" mas "$m" -- onsgmls -s -c "$catalog" "$m")
  row "rixtool mas, $n sections ($size MB)" "$ours s vs onsgmls -s $theirs s: x$(calc "$ours / $theirs")" "x <= 1.00"
  read -r ours theirs < <(RIXTOOL_THREADS=2 side "$rixtool" mas "$m" -- onsgmls -s -c "$catalog" "$m")
  row "  two threads (RIXTOOL_THREADS=2)" "$ours s vs onsgmls -s $theirs s: x$(calc "$ours / $theirs")" "(for comparison)"
  ours=$(peak "$rixtool" mas "$m")
  theirs=$(peak onsgmls -s -c "$catalog" "$m")
  row "  peak memory" "$ours MB vs onsgmls $theirs MB" "<= $size MB + fixed"
done

if [ -x "$bench/bench_master_sections" ]; then
  "$bench/bench_master_sections" --benchmark_format=csv --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true > "$work/master.csv" 2>/dev/null || true
  for n in 500 1500; do
    ours=$(benchTime "$work/master.csv" "BM_ConvertMasterSections/${n}_median")
    theirs=$(benchTime "$work/master.csv" "BM_OnsgmlsMasterSections/$n/manual_time_median")
    [ -n "$ours" ] && [ -n "$theirs" ] &&
      row "bench_master_sections, $n (in-process)" \
          "$(calc "$ours" 0) ms vs onsgmls $(calc "$theirs" 0) ms: $(calc "$theirs / $ours") of its speed" ">= 1.00"
    two=$(benchTime "$work/master.csv" "BM_ConvertMasterSectionsTwoThreads/${n}_median")
    [ -n "$two" ] && [ -n "$theirs" ] &&
      row "  two threads" "$(calc "$two" 0) ms vs onsgmls $(calc "$theirs" 0) ms: $(calc "$theirs / $two") of its speed" "(for comparison)"
  done
fi

for lang in en fr; do
  files=("$work/corpus500/$lang"/*.mas)
  mb=$(megabytes "${files[@]}")
  base=$(best cat "${files[@]}")
  for cmd in rtf html; do
    t=$(best "$rixtool" "$cmd" "${files[@]}")
    row "rixtool $cmd, 500 sections ($lang, $mb MB)" "$(calc "$mb / $t" 1) MB/s of line text (cat $(calc "$mb / $base" 0) MB/s)" ">= 100 MB/s"
  done
done

for lang in en fr; do
  files=("$work/corpus1500/$lang"/*.mas)
  word=the
  [ "$lang" = fr ] && word=les
  read -r ours theirs < <(side "$rixtool" find "$word" "${files[@]}" -- grep -c -i "$word" "${files[@]}")
  row "rixtool find $word, 1,500 sections ($lang)" "$ours s vs grep -c -i $theirs s: x$(calc "$ours / $theirs")" "x <= 2.00"
done

if [ -x "$bench/bench_editor_section" ]; then
  "$bench/bench_editor_section" --benchmark_filter="BM_WindowOpen/" --benchmark_format=csv \
    > "$work/editor.csv" 2>/dev/null || true
  awk -F, 'NR > 1 && $1 ~ /BM_WindowOpen/ { printf "%-44s %-52s %s\n", "editor window open, 10,000-line section", sprintf("%.1f ms (%s)", $3, $1), "< 50 ms" }' "$work/editor.csv"
fi
