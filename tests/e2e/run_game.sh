#!/usr/bin/env bash
# run_game.sh SEED PROGRAM [ARGS...] -- SCRIPT...: plays each SCRIPT with its own run of
# PROGRAM ARGS --data-dir DIR --script SCRIPT, in turn, so that the program restarts between
# them, all in one fresh data folder DIR holding a copy of the folder SEED ("-" for none).
# Passes when every run exits with 0.
set -uo pipefail
seed="$1"
shift
program=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  program+=("$1")
  shift
done
if [ $# -lt 2 ]; then
  echo "run_game: no script after --"
  exit 2
fi
shift
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
if [ "$seed" != "-" ]; then cp -r "$seed"/. "$dir"; fi
for script in "$@"; do
  "${program[@]}" --data-dir "$dir" --script "$script"
  code=$?
  if [ "$code" -ne 0 ]; then
    echo "run_game: $script: exit code $code"
    exit 1
  fi
done
