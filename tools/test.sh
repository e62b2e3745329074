#!/usr/bin/env bash
# Sets up what is missing, builds and runs the whole test suite, then again under the sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/tools/setup.sh"
"$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTARO_WERROR=ON
"$root/tools/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVANTARO_SANITIZE=ON -DVANTARO_BENCH=OFF -DVANTARO_WERROR=ON
echo "== tests under the address and undefined-behaviour sanitizers"
# The golden runs compare exact floating-point play with the optimised build's account; they run there.
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -E 'AppGolden')
echo "== tests"
cd "$root/build" && ctest --output-on-failure -j "$jobs"
