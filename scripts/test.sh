#!/usr/bin/env bash
# Builds and runs every test twice: a plain build and an ASan + UBSan build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

jobs="${QEL_JOBS:-$(nproc)}"
# No sound card and no display are expected: tests pick their own drivers, these are the fallbacks.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

run_build() {  # name, cmake args...
  local dir="$root/build/$1"; shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure --timeout 300 -j"$jobs")
}

# Flags chosen for build time, which dominates a run: no debug information in the plain build, line
# tables only in the sanitizer build (enough for its reports), which is not optimised so that its
# reports show every frame.
echo "== plain build"
run_build plain -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2
echo "== sanitizer build"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  run_build asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" -DQEL_SANITIZE=ON -DQEL_DATA=OFF
