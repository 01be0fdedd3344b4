#!/usr/bin/env bash
# Builds an optimised tree, starts the stand-in services and PlotmereRT.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPM_BUILD_TESTS=OFF -DPM_BUILD_BENCH=OFF
cmake --build build/release -j "$(nproc)"
bin=build/release/plotmere/shell/plotmere
if [ ! -x "$bin" ]; then
  echo "PlotmereRT is not built yet: the program itself does not exist in this tree."
  exit 1
fi
pids=()
for service in build/release/services/kqocomm/kqocomm build/release/services/ownserver/ownserver; do
  [ -x "$service" ] && { "$service" & pids+=($!); }
done
trap '[ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null' EXIT
"$bin" "$@"
