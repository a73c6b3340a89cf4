#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for the
# given number of seconds (default 10) on its seed corpus, with a fixed
# random seed so that a run repeats the same inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
CC=clang CXX=clang++ scripts/setup.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_FUZZ=ON -DZK_TESTS=OFF -DZK_GAME=OFF
shopt -s nullglob
targets=(build-fuzz/fuzz/fuzz_*)
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$PWD/build-fuzz/fuzz/corpus/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/seeds/$name" ] && cp -n fuzz/seeds/"$name"/* "$corpus"/ 2>/dev/null || true
  # Seeds from the generated data folder: lines "// seeds: PATTERN" of the
  # target's source name files below DATAS; they are unscrambled first.
  if [ -x build-test/tools/datagen/datagen ] && [ -d build-test/DATAS ]; then
    while read -r pattern; do
      (cd build-test/DATAS && compgen -G "$pattern" || true) | while read -r rel; do
        winname=${rel//\//\\}
        build-test/tools/datagen/datagen unscramble "$winname" "build-test/DATAS/$rel" "$corpus/seed_$(echo "$rel" | tr '/' '_')"
      done
    done < <(sed -n 's#^// seeds: ##p' "fuzz/$name.cpp")
  fi
  echo "fuzzing $name for ${seconds}s"
  "$t" -seed=1 -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" >"build-fuzz/$name.log" 2>&1 ||
    { tail -40 "build-fuzz/$name.log"; echo "fuzz target $name failed"; exit 1; }
done
echo "fuzzing: ${#targets[@]} targets ran"
