#!/usr/bin/env bash
# build.sh KIND: configures and builds build/KIND (release, asan or fuzz).
# fuzz: the libFuzzer targets and the programs (tamrin, rixedit, libscrivo.so,
# rixtool, so a saved input replays through them too), with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, coverage counters in every
# library; no tests.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
target=()
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
case "$kind" in
  release) extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    extra=(-DCMAKE_BUILD_TYPE=Debug -DTAMRIN_SANITIZE=ON -DTAMRIN_BENCH=OFF) ;;
  fuzz)    extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTAMRIN_LIBFUZZER=ON
                  -DTAMRIN_BENCH=OFF)
           target=(--target fuzz_targets tamrin rixtool) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
# A compiler cache, where installed, makes rebuilds of other checkouts cheap.
if command -v ccache >/dev/null 2>&1; then
  extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  # Debug info names the build folder; other checkouts still share the cache.
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
cmake -S . -B "build/$kind" -G Ninja "${extra[@]}" >/dev/null
cmake --build "build/$kind" -j "$jobs" "${target[@]}"
