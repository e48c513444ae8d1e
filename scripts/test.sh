#!/usr/bin/env bash
# Builds everything with the sanitizers on and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVKR_SANITIZE=ON
cmake --build build -j"$jobs"
set +e
# Twice the processors' jobs: a unit test counts for two of them, a screen test, which mostly
# waits for the program, for one (the tests' PROCESSORS).
ctest --test-dir build --output-on-failure -j"$((2 * jobs))" --timeout 300 "$@"
exit $?
