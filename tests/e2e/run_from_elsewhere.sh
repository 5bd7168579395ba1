#!/usr/bin/env bash
# scripts/run.sh started from another folder: relative paths given to it are taken from there.
set -euo pipefail
repo="$1"
here="$(mktemp -d)"
trap 'rm -rf "$here"' EXIT
cd "$here"
mkdir res
cp -r "$repo/assets/Resources/." res/
bash "$repo/scripts/run.sh" --headless --frames 2 --resources res --screenshot shot.png >/dev/null
test -s "$here/shot.png" || { echo "run.sh did not write shot.png in the caller's folder"; exit 1; }
test ! -e "$repo/shot.png" || { echo "run.sh wrote shot.png in the repository"; exit 1; }
echo "run.sh keeps the caller's folder"
