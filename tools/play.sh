#!/usr/bin/env bash
# Sets up what is missing, builds, and plays the game headless (extra arguments go to the game).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTARO_BENCH=OFF >/dev/null
exec "$root/build/vantaro" "$@"
