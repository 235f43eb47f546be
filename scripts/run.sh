#!/usr/bin/env bash
# Sets up what is missing, builds the program (optimised, in build/) and runs
# it; arguments are handed to the program (files to open). Without any, it
# opens the sample model that the build writes beside the program.
#   scripts/run.sh [FILE...]
# Without a display it runs headless: it starts, settles and ends.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build jobs.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --build "$root/build" --target quarle
if [ "$#" -eq 0 ]; then
  set -- "$root/build/app/SAMPLE.CRV"
fi
exec "$root/build/app/quarle" "$@"
