#!/usr/bin/env bash
# Installs the dependencies, builds the program (release flavour; the test command builds the
# tests and benchmarks) and starts the game. Arguments are passed to the program (for example
# --headless --frames 120); relative paths in them are taken from the folder this is run from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target fortune-shop
)
exec "$root/build/release/app/fortune-shop" "$@"
