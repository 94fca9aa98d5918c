#!/bin/sh
# Builds the libFuzzer targets with clang (build/fuzz) and runs each for the given number of
# seconds (default 60), starting from its seeds in fuzz/corpus/<target>/. Inputs found along the
# way stay in build/fuzz/corpus/; a crash, leak or time-out is saved under build/fuzz/findings/
# and makes the script fail. FUZZ_JOBS=N runs N targets at a time.
#   tools/fuzz.sh [seconds] [target...]
set -eu
cd "$(dirname "$0")/.."

# One target: tools/fuzz.sh --one <target> <seconds>
if [ "${1:-}" = "--one" ]; then
  target=$2
  seconds=$3
  work=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  mkdir -p "$work" "$findings"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" \
    >"$findings/log.txt" 2>&1; then
    echo "$target: $(grep -E '^Done [0-9]+ runs' "$findings/log.txt" | tail -n 1)"
  else
    tail -n 40 "$findings/log.txt"
    echo "$target: FINDING (build/fuzz/findings/$target/)"
    exit 1
  fi
  exit 0
fi

seconds=${1:-60}
[ $# -gt 0 ] && shift
# A compiler launcher (ccache) comes from the environment, as for the presets.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DEMBERVEIL_FUZZ=ON \
  -DEMBERVEIL_TESTS=OFF -DEMBERVEIL_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_targets -j "${FUZZ_BUILD_JOBS:-4}"

targets=${*:-$(ls fuzz/corpus)}
echo "fuzzing for $seconds s each: $(echo "$targets" | wc -w) targets"
# shellcheck disable=SC2086
printf '%s\n' $targets | xargs -P "${FUZZ_JOBS:-1}" -I{} "$0" --one {} "$seconds"
