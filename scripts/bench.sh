#!/usr/bin/env bash
# Builds the benchmarks optimised and runs each of them.
#   scripts/bench.sh [--quick] [benchmark filter]
set -euo pipefail
cd "$(dirname "$0")/.."

"$(dirname "$0")/deps.sh"

min_time=()
if [ "${1:-}" = "--quick" ]; then
  min_time=(--benchmark_min_time=0.05)
  shift
fi
filter=${1:-.}

# Warnings are errors here too: an optimised build sees warnings the others do not.
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DRW_BENCH=ON -DRW_WERROR=ON
cmake --build build-bench -j "$(nproc)"
for b in build-bench/bench/*/bench_* build-bench/bench/*/*/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_filter="$filter" "${min_time[@]}"
done
