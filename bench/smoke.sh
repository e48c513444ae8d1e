#!/bin/sh
# Runs every benchmark once with a tiny minimum time: proves they run, asserts no figure.
set -e
for b in "$@"; do
  echo "== $b"
  "$b" --benchmark_min_time=0.01
done
