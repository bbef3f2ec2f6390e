#!/bin/sh
# Runs every benchmark program and prints its figures as JSON lines.
set -eu
BUILD=${1:-build}
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b" --benchmark_format=json
done
