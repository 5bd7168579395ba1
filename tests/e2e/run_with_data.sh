#!/usr/bin/env bash
# run_with_data.sh SEED FILE TEXT PROGRAM ARGS...: runs PROGRAM ARGS --data-dir DIR in a fresh
# data folder DIR holding a copy of the folder SEED ("-" for none), and passes when it exits with 0
# and, unless FILE is "-", DIR/FILE then contains TEXT.
set -uo pipefail
seed="$1" file="$2" text="$3"
shift 3
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
if [ "$seed" != "-" ]; then cp -r "$seed"/. "$dir"; fi
"$@" --data-dir "$dir"
code=$?
if [ "$code" -ne 0 ]; then
  echo "run_with_data: exit code $code"
  exit 1
fi
if [ "$file" != "-" ]; then
  if ! grep -Fq -- "$text" "$dir/$file"; then
    echo "run_with_data: $file does not contain: $text"
    cat "$dir/$file" 2>/dev/null
    exit 1
  fi
fi
