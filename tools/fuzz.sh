#!/usr/bin/env bash
# Runs the libFuzzer harnesses (every fuzz/<name>_fuzz.cpp, or the names given) for a while each:
#   tools/fuzz.sh [--seeds] [seconds] [harness...]   (default 60 s; harness = name without fuzz_)
# Builds the clang tree build/fuzz, runs the harnesses side by side up to the core count (PM_JOBS)
# with bounded memory and input length, and prints harness, executions, coverage and findings.
# A finding is minimised and copied into the harness's regression corpus (fuzz/corpus/<name>/ of
# its module), which the test trees replay; fix it, then commit both. --seeds afterwards replaces
# the corpus's seeds (every file not named finding-*) with the fewest inputs of the run that
# cover what it reached, at most PM_FUZZ_SEEDS (48) of them.
set -euo pipefail
cd "$(dirname "$0")/.."
refresh_seeds=0
if [[ ${1:-} == --seeds ]]; then
  refresh_seeds=1
  shift
fi
seconds=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
jobs=${PM_JOBS:-$(nproc)}
max_len=${PM_FUZZ_MAX_LEN:-16384}
rss_mb=${PM_FUZZ_RSS_MB:-2048}

tools/install-deps.sh
if ! command -v clang++-14 >/dev/null || [ ! -e /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang-14 libclang-rt-14-dev
fi

# name -> module folder, from the harness sources.
declare -A folder
while IFS= read -r source; do
  name=$(basename "$source" _fuzz.cpp)
  folder[$name]=$(dirname "$(dirname "$source")")
done < <(find . -path ./build -prune -o -path '*/fuzz/*_fuzz.cpp' -print | sort)
names=("$@")
[ ${#names[@]} -gt 0 ] || mapfile -t names < <(printf '%s\n' "${!folder[@]}" | sort)
for name in "${names[@]}"; do
  [ -n "${folder[$name]:-}" ] || { echo "fuzz.sh: no harness $name" >&2; exit 2; }
done

cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DPM_FUZZ=ON \
      -DPM_BUILD_TESTS=OFF -DPM_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target "${names[@]/#/fuzz_}"

# Working corpora grow from run to run; logs and findings are each run's own.
runs=build/fuzz/runs
rm -rf "$runs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"

# One harness: its own working corpus seeded from the committed one, findings kept apart.
fuzz_one() {
  local name=$1 seeds=${folder[$1]}/fuzz/corpus/$1 dir=$runs/$1 work=build/fuzz/corpus/$1
  mkdir -p "$work" "$dir/findings" "$seeds"
  build/fuzz/fuzz_"$name" "$work" "$seeds" -max_total_time="$seconds" -max_len="$max_len" \
    -rss_limit_mb="$rss_mb" -malloc_limit_mb="$rss_mb" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" >"$dir/log" 2>&1 || true
  for finding in "$dir"/findings/*; do
    [ -e "$finding" ] || continue
    build/fuzz/fuzz_"$name" -minimize_crash=1 -runs=20000 -exact_artifact_path="$finding.min" \
      "$finding" >>"$dir/minimise.log" 2>&1 || true
    [ -s "$finding.min" ] || cp "$finding" "$finding.min"
    cp "$finding.min" "$seeds/finding-$(sha1sum <"$finding.min" | cut -c1-16)"
  done
}

running=0
for name in "${names[@]}"; do
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

# The greedy set cover of the run's corpus, the inputs that add the most coverage first.
refresh() {
  local name=$1 seeds=${folder[$1]}/fuzz/corpus/$1 cover=$runs/$1/cover
  mkdir -p "$cover" "$seeds"
  build/fuzz/fuzz_"$name" -set_cover_merge=1 "$cover" "build/fuzz/corpus/$name" >/dev/null 2>&1
  find "$seeds" -type f ! -name 'finding-*' -delete
  find "$cover" -type f -printf '%s %f\n' | sort -rn | awk -v n="${PM_FUZZ_SEEDS:-48}" 'NR <= n { print $2 }' |
    while read -r input; do cp "$cover/$input" "$seeds/seed-${input:0:16}"; done
}
if [ $refresh_seeds -eq 1 ]; then
  for name in "${names[@]}"; do refresh "$name"; done
fi

status=0
printf '%-22s %14s %8s %9s\n' harness executions coverage findings
for name in "${names[@]}"; do
  log=$runs/$name/log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  found=$(find "$runs/$name/findings" -type f ! -name '*.min' | wc -l)
  [ "$found" -eq 0 ] || status=1
  printf '%-22s %14s %8s %9s\n' "$name" "${execs:-?}" "${cov:-?}" "$found"
done
[ $status -eq 0 ] || echo "fuzz.sh: findings copied into the regression corpora; logs in $runs/<name>/"
exit $status
