#!/usr/bin/env bash
# Builds everything with the sanitizers, runs each fuzz target briefly on
# seeds from the generated data, then runs every test with CTest and a
# short soak run of every demo machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build-test -DCMAKE_BUILD_TYPE=Debug -DZK_SANITIZE=ON -DZK_TESTS=ON
scripts/fuzz.sh 10
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 300
# Every demo machine played briefly with random input; money must add up.
build-test/soak --frames 5000
