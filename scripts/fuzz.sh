#!/usr/bin/env bash
# Fuzzes one target of fuzz/ with libFuzzer for a number of seconds:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# Builds fuzz_TARGET with clang (-fsanitize=fuzzer,address,undefined) in build/fuzz/, runs it on a working
# copy of fuzz/TARGET/corpus/ kept in build/fuzz/TARGET/corpus/ (so the repository's corpus stays small),
# and prints executions and coverage at the end. Inputs that crash, leak, hang or allocate too much land in
# build/fuzz/TARGET/findings/; the whole log in build/fuzz/TARGET/fuzz.log. Exit status 1 when something
# was found. A dictionary fuzz/TARGET/fuzz.dict is used when present.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() {
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]" >&2
  echo "targets: $(cd "$root/fuzz" && ls -d */ | tr -d / | while read -r t; do [[ -f "$t/fuzz.cpp" ]] && printf '%s ' "$t"; done)" >&2
  exit 2
}
[[ $# -ge 2 ]] || usage
target="$1"
seconds="$2"
shift 2
[[ "$target" =~ ^[A-Za-z0-9_]+$ && -f "$root/fuzz/$target/fuzz.cpp" ]] || usage
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 ]] || usage

"$root/scripts/setup.sh"
"$root/scripts/setup.sh" fuzz-packages.txt

build="$root/build/fuzz"
jobs="${QEL_JOBS:-3}"
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DQEL_FUZZ=ON -DQEL_TESTS=OFF -DQEL_DATA=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "fuzz_$target"

work="$build/$target"
mkdir -p "$work/corpus" "$work/findings"
cp -n "$root/fuzz/$target/corpus/"* "$work/corpus/" 2>/dev/null || true
dict=()
[[ -f "$root/fuzz/$target/fuzz.dict" ]] && dict=("-dict=$root/fuzz/$target/fuzz.dict")

# Findings of earlier runs stay; this run's are those newer than the mark.
mark="$work/.run-start"
touch "$mark"
start=$(date +%s)
echo "fuzz: $target for ${seconds}s, log in $work/fuzz.log"
set +e
# Absolute paths throughout: targets may change the current directory.
# -timeout: a damaged file must fail within milliseconds; ten seconds flags a hang, not sanitizer slowness.
(cd "$work" && ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" "${dict[@]}" "$@" "$work/corpus" >"$work/fuzz.log" 2>&1)
status=$?
set -e
elapsed=$(( $(date +%s) - start ))

executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/fuzz.log" | tail -1 | grep -o '[0-9]*$' || true)
coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/fuzz.log" | tail -1 || true)
mapfile -t found < <(find "$work/findings" -type f -newer "$mark" | sort)
echo "fuzz: $target ran ${elapsed}s, executions ${executions:-?}, ${coverage:-no coverage line}, findings ${#found[@]}"
if [[ ${#found[@]} -gt 0 || $status -ne 0 ]]; then
  for f in "${found[@]}"; do echo "  finding: $f"; done
  grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|ALARM|.*out-of-memory)' "$work/fuzz.log" | head -20 || true
  exit 1
fi
