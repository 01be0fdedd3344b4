#!/usr/bin/env bash
# Builds an optimised tree, starts the stand-in services and PlotmereRT.
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "PlotmereRT is a desktop program and this session has no display."
  echo "Run it under a virtual display instead:  xvfb-run -a -s '-screen 0 1600x1000x24' ./run.sh"
  exit 1
fi
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPM_BUILD_TESTS=OFF -DPM_BUILD_BENCH=OFF
cmake --build build/release -j "$(nproc)"
# Writes the communication service's field table and tells KQOAPI where it and the service are.
build/release/services/kqocomm/kqocomm --install
bin=build/release/plotmere/shell/plotmere
# The stand-in services: each is started unless something already answers on
# its port, then both must accept connections within ten seconds.
accepts() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
services=("build/release/services/kqocomm/kqocomm:${KQOCOMM_PORT:-8194}"
          "build/release/services/ownserver/ownserver:${OWNSERVER_PORT:-3990}")
# The services this script started end with it.
pids=()
trap '[ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true' EXIT
for service in "${services[@]}"; do
  accepts "${service##*:}" || { "${service%:*}" & pids+=($!); }
done
for service in "${services[@]}"; do
  for _ in $(seq 100); do accepts "${service##*:}" && break; sleep 0.1; done
  accepts "${service##*:}" || { echo "${service%:*} does not accept connections on port ${service##*:}." >&2; exit 1; }
done
"$bin" "$@"
