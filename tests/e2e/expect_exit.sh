#!/usr/bin/env bash
# expect_exit.sh CODE TEXT COMMAND...: runs COMMAND and passes when it exits with CODE and its
# output (standard output and error together) contains TEXT.
set -uo pipefail
want="$1" text="$2"
shift 2
output="$("$@" 2>&1)"
code=$?
echo "$output"
if [ "$code" -ne "$want" ]; then
  echo "expect_exit: exit code $code, expected $want"
  exit 1
fi
if ! grep -Fq -- "$text" <<<"$output"; then
  echo "expect_exit: no output line contains: $text"
  exit 1
fi
