#!/usr/bin/env bash
# Builds the race tests with ThreadSanitizer in their own tree (build/tsan) and
# runs them. Each entry names a module's race test program (<module>_race_tests,
# see cmake/Modules.cmake) and the GoogleTest filter that selects the tests to
# run from it; add a line to bring another module's in. Only these programs and
# the code they test are built.
set -euo pipefail
cd "$(dirname "$0")/.."
race_tests=(
  "kqo_ctq_race_tests:CtqRace.*:CtqmtQLock*"
  "kqo_ctq_race_tests:CtqmtRace.*:RwLockScenario.*"
  "kqo_apq_race_tests:ApqlRace.*"
  "pm_core_race_tests:CacheRace.*:PairRace.*:HeldSeriesRace.*"
  "pm_windows_race_tests:QuoteRace.*:QuoteSheetRace.*:QuoteSheetLockRace.*"
  "pm_server_race_tests:ConnectionRace.*:ConnectionTest.*:RawPeerTest.*:RoutingRace.*:ListsRace.*:ListsOverTheWire.*:ServerColumnLockOrder.*"
  "zeb_core_race_tests:ZebRace.*"
  "enable_race_tests:SessionRace.*"
  "pm_scripting_race_tests:ScriptQuoteRace.*:ScriptColumnRace.*"
)
jobs=${PM_JOBS:-$(nproc)}
# Unity batches and line tables only (-g1), as in test.sh; that every source
# also compiles on its own includes is tools/check-includes.sh's to check.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DPM_TSAN=ON -DPM_UNITY=ON -DPM_BUILD_TESTS=ON -DPM_BUILD_BENCH=OFF >/dev/null
targets=()
for entry in "${race_tests[@]}"; do targets+=("${entry%%:*}"); done
cmake --build build/tsan -j "$jobs" --target "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
# ThreadSanitizer cannot map its shadow memory under the high address
# randomisation of newer kernels; run without it where setarch allows.
run=()
if setarch "$(uname -m)" -R true 2>/dev/null; then run=(setarch "$(uname -m)" -R); fi
# Each program ends within this many seconds (its race tests run for a fixed
# amount of work, well under a minute each); one that does not is stopped, with
# the name of the test it was running, so that no hang holds the run.
limit=${PM_RACE_TIMEOUT:-600}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
for entry in "${race_tests[@]}"; do
  target=${entry%%:*}
  filter=${entry#*:}
  binary=$(find build/tsan -type f -name "$target" -perm -u+x -print -quit)
  echo "== $target ($filter)"
  result=0
  timeout --kill-after=10 "$limit" "${run[@]}" "$binary" --gtest_filter="$filter" 2>&1 | tee "$log" \
    || result=${PIPESTATUS[0]}
  if [ "$result" -eq 124 ] || [ "$result" -eq 137 ]; then
    running=$(grep -a '^\[ RUN      \] ' "$log" | tail -n 1 | cut -c 14-)
    echo "== $target did not end within $limit s; it was running ${running:-no test yet}" >&2
  fi
  [ "$result" -eq 0 ] || status=1
done
exit $status
