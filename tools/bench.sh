#!/usr/bin/env bash
# Builds the optimised tree (Release, no sanitizers) and runs every benchmark
# program in bench/, then prints one table: each benchmark's time and its ratio
# to the baseline it is measured against in the same run (bench/baselines.txt).
#   tools/bench.sh                 build and run all
#   tools/bench.sh --build-only    build only
#   tools/bench.sh NAME...         build all, run bench_NAME only
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPM_BUILD_TESTS=OFF -DPM_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)"
[ "${1:-}" = "--build-only" ] && exit 0
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for program in build/bench/bench/bench_*; do names+=("${program##*/bench_}"); done
fi
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for name in "${names[@]}"; do
  echo "running bench_$name" >&2
  "build/bench/bench/bench_$name" --benchmark_format=json --benchmark_out_format=json \
    --benchmark_out="$results/$name.json" >/dev/null
done
python3 tools/bench_table.py bench/baselines.txt "$results"/*.json
