#!/usr/bin/env bash
# Runs every fuzz target for MINUTES minutes each (default 10) on a copy of its seed corpus,
# with inputs up to 256 KB, and prints each target's executions. Builds the targets with
# clang into build-fuzz/ first. Exits non-zero if any target finds a problem; the input that
# caused it is kept in fuzz-findings/<target>/.
#   tools/fuzz-long.sh MINUTES [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
MINUTES=${1:-10}
shift || true
MAX_LEN=262144

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOR_FUZZ=ON -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF > /dev/null
cmake --build build-fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  while IFS= read -r -d '' f; do targets+=("$(basename "$f")"); done \
    < <(find build-fuzz/fuzz -maxdepth 1 -type f -perm -u+x -print0 | sort -z)
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=()
printf '%-24s %14s %10s\n' target executions exec/s
for name in "${targets[@]}"; do
  corpus="$WORK/corpus-$name"
  findings="$ROOT/fuzz-findings/$name"
  mkdir -p "$corpus" "$findings"
  if [ -d "fuzz/corpus/$name" ]; then cp -R "fuzz/corpus/$name/." "$corpus/"; fi
  log="$WORK/$name.log"
  if (cd "$WORK" && "$ROOT/build-fuzz/fuzz/$name" -max_total_time=$((MINUTES * 60)) -max_len=$MAX_LEN \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" > "$log" 2>&1); then
    rmdir "$findings" 2>/dev/null || true
  else
    echo "Fuzzer $name found a problem (input kept in $findings):" >&2
    tail -n 40 "$log" >&2
    failed+=("$name")
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  printf '%-24s %14s %10s\n' "$name" "${runs:-?}" "${rate:-?}"
done
rmdir "$ROOT/fuzz-findings" 2>/dev/null || true
if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
