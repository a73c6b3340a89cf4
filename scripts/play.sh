#!/usr/bin/env bash
# Builds the program and its data folder, then starts it. Arguments go to
# the program ("-E" English, "-G" German).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_TESTS=OFF
exec ./build/zufallskiste2 "$@"
