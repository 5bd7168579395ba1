#!/usr/bin/env bash
# Installs the dependencies, builds the release flavour and starts the game.
# Arguments are passed to the program (for example --headless --frames 120).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/app/fortune-shop "$@"
