#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for the
# given number of seconds (default 10) on its seed corpus, with a fixed
# random seed so that a run repeats the same inputs. A target fails the run
# when it ends with an error or when any sanitizer reports on it.
#
# Seeds of a target: the files in fuzz/seeds/<target>/, and, when the test
# build is there (build-test with its generated data folder and datagen),
# the data files that the lines "// seeds: PATTERN" of the target's source
# name below DATAS, unscrambled. A line "// max_len: N" of the source limits
# every input to N bytes (longer seeds are cut to that length).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
CC=clang CXX=clang++ scripts/setup.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_FUZZ=ON -DZK_TESTS=OFF -DZK_GAME=OFF
# The build stops at the first report of any sanitizer; these options and
# the search of the log below catch a report that did not stop the target.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_OPTIONS="halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
report='runtime error:|ERROR: [A-Za-z]*Sanitizer|WARNING: [A-Za-z]*Sanitizer|ERROR: libFuzzer'
data=""
if [ -x build-test/tools/datagen/datagen ] && [ -d build-test/DATAS ]; then
  data=build-test/DATAS
else
  echo "fuzzing: no test build with its data folder (build-test/DATAS), so no seeds from the generated data:"
  echo "  each target starts from fuzz/seeds/<target>/ (where there is one) and what earlier runs kept in"
  echo "  build-fuzz/fuzz/corpus/<target>/; scripts/setup.sh build-test makes the data folder"
fi
shopt -s nullglob
targets=(build-fuzz/fuzz/fuzz_*)
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$PWD/build-fuzz/fuzz/corpus/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/seeds/$name" ] && cp -n fuzz/seeds/"$name"/* "$corpus"/ 2>/dev/null || true
  if [ -n "$data" ]; then
    while read -r pattern; do
      (cd "$data" && compgen -G "$pattern" || true) | while read -r rel; do
        winname=${rel//\//\\}
        build-test/tools/datagen/datagen unscramble "$winname" "$data/$rel" "$corpus/seed_$(echo "$rel" | tr '/' '_')"
      done
    done < <(sed -n 's#^// seeds: ##p' "fuzz/$name.cpp")
  fi
  maxlen=$(sed -n 's#^// max_len: ##p' "fuzz/$name.cpp" | head -n 1)
  echo "fuzzing $name for ${seconds}s on $(find "$corpus" -type f | wc -l) inputs${maxlen:+ of at most $maxlen bytes}"
  log="build-fuzz/$name.log"
  rc=0
  "$t" -seed=1 -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 ${maxlen:+-max_len=$maxlen} \
    -artifact_prefix="$PWD/build-fuzz/$name-" "$corpus" >"$log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ] || grep -qE "$report" "$log"; then
    tail -40 "$log"
    echo "fuzz target $name failed (status $rc): $(grep -m 1 -E "$report" "$log" || echo "no sanitizer report")"
    exit 1
  fi
  sed -n 's/^stat::number_of_executed_units: */  executions: /p' "$log"
done
echo "fuzzing: ${#targets[@]} targets ran"
