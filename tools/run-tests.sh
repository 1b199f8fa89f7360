#!/usr/bin/env bash
# Builds everything into build/ and runs every test (unit, gl and integration under a
# virtual display), then, when fuzz targets exist, builds them with clang into build-fuzz/
# and runs each briefly on a copy of its seed corpus, then replays the "start" playthrough on
# the game built with the sanitizers. Exits non-zero if anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

FUZZ_SECONDS=${FUZZ_SECONDS:-20}
JOBS=$(nproc)

./tools/install-deps.sh

echo "== Building (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_TESTS=ON -DVANTOR_BENCH=OFF
cmake --build build
echo "== Checking the layers (every header compiled alone with its own layer's include paths)"
cmake --build build --target vantor_layer_check

echo "== Running the tests"
export ALSOFT_DRIVERS=null
status=0
CTEST_LOG=$(mktemp)
xvfb-run -a -s "-screen 0 1280x720x24" \
  ctest --test-dir build --output-on-failure -j "$JOBS" --timeout 300 2>&1 | tee "$CTEST_LOG" || status=$?
# ctest's own summary: "100% tests passed, 0 tests failed out of N".
total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$CTEST_LOG" | tail -n 1)
failures=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$CTEST_LOG" | tail -n 1)
rm -f "$CTEST_LOG"
if [ "$status" -ne 0 ] || [ -z "$total" ]; then
  echo "ctest failed (exit $status)" >&2
  echo "Tests: $(( ${total:-0} - ${failures:-0} )) passed, ${failures:-1} failed"
  exit $(( status == 0 ? 1 : status ))
fi
passed=$total

if [ ! -f fuzz/CMakeLists.txt ]; then
  echo "== No fuzz targets"
  echo "Tests: $passed passed, 0 failed"
  exit 0
fi

echo "== Building the fuzz targets (build-fuzz/)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOR_FUZZ=ON -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF
cmake --build build-fuzz

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fuzzers=()
while IFS= read -r -d '' f; do fuzzers+=("$f"); done \
  < <(find build-fuzz/fuzz -maxdepth 1 -type f -perm -u+x -print0 | sort -z)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "fuzz/CMakeLists.txt exists but build-fuzz/fuzz/ holds no fuzz executable" >&2
  exit 1
fi

failed=()
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer")
  corpus="$WORK/corpus-$name"
  artifacts="$WORK/artifacts-$name"
  mkdir -p "$corpus" "$artifacts"
  if [ -d "fuzz/corpus/$name" ]; then cp -R "fuzz/corpus/$name/." "$corpus/"; fi
  echo "== Fuzzing $name for ${FUZZ_SECONDS}s"
  # The fuzzer runs in the temporary folder so nothing it writes lands in the repository.
  if (cd "$WORK" && "$ROOT/$fuzzer" -max_total_time="$FUZZ_SECONDS" -artifact_prefix="$artifacts/" \
        -print_final_stats=1 "$corpus" > "$WORK/$name.log" 2>&1); then
    grep -E '^stat::number_of_executed_units' "$WORK/$name.log" || true
  else
    echo "Fuzzer $name found a problem:" >&2
    tail -n 60 "$WORK/$name.log" >&2
    failed+=("$name")
  fi
done

# The game built with the sanitizers replays the "start" playthrough (title, first level,
# hub and the three soul levels) without drawing, with leak detection on: any report of
# AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer fails the run.
echo "== Replaying the start playthrough on the sanitizer build (build-fuzz/vantor)"
PLAYTHROUGH=tests/data/playthrough/start.milestones
frames=$(sed -n 's/.*"frames": *\([0-9]*\).*/\1/p' "$PLAYTHROUGH" | head -n 1)
frame_time=$(sed -n 's/.*"frameTime": *"\([0-9.]*\)".*/\1/p' "$PLAYTHROUGH" | head -n 1)
replay=0
(cd "$WORK" && ALSOFT_DRIVERS=null \
   ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0 \
   LSAN_OPTIONS="suppressions=$ROOT/fuzz/leak-suppressions.txt:print_suppressions=0" \
   UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
   xvfb-run -a -s "-screen 0 1280x720x24" \
     env LD_PRELOAD="$ROOT/build-fuzz/libvantor_keep_libraries_loaded.so" "$ROOT/build-fuzz/vantor" --skip-drawing \
     --input "$ROOT/tests/data/playthrough/start.input" --frame-time "$frame_time" --frames "$frames" \
     > "$WORK/replay.log" 2>&1) || replay=$?
if [ "$replay" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$WORK/replay.log"; then
  echo "The sanitizer replay failed (exit $replay):" >&2
  grep -nE -A40 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$WORK/replay.log" | head -n 200 >&2 || tail -n 60 "$WORK/replay.log" >&2
  failed+=("sanitizer-replay")
else
  grep -E '^Ran [0-9]+ frames' "$WORK/replay.log" || true
fi

runs=$(( ${#fuzzers[@]} + 1 ))
if [ ${#failed[@]} -ne 0 ]; then
  echo "Failed: ${failed[*]}" >&2
  echo "Tests: $(( passed + runs - ${#failed[@]} )) passed, ${#failed[@]} failed"
  exit 1
fi
echo "== All tests, fuzz runs and the sanitizer replay passed (ctest, ${#fuzzers[@]} fuzz targets, 1 replay)"
echo "Tests: $(( passed + runs )) passed, 0 failed"
