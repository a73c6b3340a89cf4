#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test, then runs
# each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build-test -DCMAKE_BUILD_TYPE=Debug -DZK_SANITIZE=ON -DZK_TESTS=ON
export ASAN_OPTIONS=detect_leaks=0
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 300
scripts/fuzz.sh 10
