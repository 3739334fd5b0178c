#!/usr/bin/env bash
# Installs what is missing, builds the plain build with its data set and starts the game in its game
# folder (build/plain, which holds Resources/ beside the program).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the game needs a window" >&2
  exit 2
fi

"$root/scripts/setup.sh"
dir="$root/build/plain"
# The same flags as the plain build of scripts/test.sh, so both share one build folder.
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 >/dev/null
cmake --build "$dir" -j"${QEL_JOBS:-$(nproc)}" --target mahjong data
cd "$dir"
exec ./mahjong
