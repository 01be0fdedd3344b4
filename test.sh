#!/usr/bin/env bash
# Builds everything once with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)
started=$SECONDS
# Line tables only (-g1): all a sanitizer's stack trace reads, at half the object size of full
# debug information, which the compiler cache and the linker would otherwise copy around.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DPM_SANITIZE=ON -DPM_BUILD_TESTS=ON -DPM_BUILD_BENCH=OFF
cmake --build build/test -j "$jobs"
built=$SECONDS
# The race tests run once more in a ThreadSanitizer tree of their own.
PM_JOBS="$jobs" tools/tsan-tests.sh
raced=$SECONDS
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
status=0
ctest --test-dir build/test --output-on-failure --no-tests=error -j "$jobs" "$@" || status=$?
echo "test.sh: build $((built - started)) s, race tests $((raced - built)) s, tests $((SECONDS - raced)) s on $jobs cores"
exit $status
