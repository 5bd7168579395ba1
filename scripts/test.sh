#!/usr/bin/env bash
# Installs the dependencies, builds both flavours (release, and debug with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in each, then every test program again
# repeated in shuffled order.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# What system libraries keep to the end (the windowed tests open a real window).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}

for flavour in release asan; do
  echo "== $flavour: configure and build"
  cmake --preset "$flavour" >/dev/null
  cmake --build --preset "$flavour" -j "$jobs"
done
for flavour in release asan; do
  echo "== $flavour: tests"
  ctest --preset "$flavour" -j "$jobs"
done
# Tests must not lean on each other's order or leftovers: every program again, three times over
# in shuffled order (a failure prints its seed for --gtest_random_seed).
for flavour in release asan; do
  echo "== $flavour: each test program repeated in shuffled order"
  find "build/$flavour/tests" -maxdepth 1 -type f -name '*_tests' | sort |
    xargs -P "$jobs" -I{} sh -c '"$1" --gtest_repeat=3 --gtest_shuffle --gtest_brief=1 >"$1.shuffled.log" 2>&1 ||
      { cat "$1.shuffled.log"; echo "FAILED when repeated in shuffled order: $1"; exit 1; }' _ {}
done
