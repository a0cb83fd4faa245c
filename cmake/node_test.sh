#!/usr/bin/env bash
# Runs test files with Node's own test runner for CTest. Fails when the
# runner fails or ran no test; exits with 77, which CTest reports as a
# skipped test, when a test was skipped or what the tests need is missing.
# Usage: node_test.sh [--missing WHAT] -- FILE...
set -u
if [ "${1:-}" = --missing ]; then
  echo "skipped: these tests need $2"
  exit 77
fi
[ "${1:-}" = -- ] && shift
if ! command -v node >/dev/null 2>&1; then
  echo "skipped: these tests need node (Debian package nodejs)"
  exit 77
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
node --test --test-reporter=tap "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
count() { sed -n "s/^# $1 \([0-9]*\)$/\1/p" "$log" | tail -n 1; }
# shellcheck source=cmake/runner_verdict.sh
source "$(dirname "$0")/runner_verdict.sh"
# A file with no test in it is counted as one test of its own name.
empty=0
for file in "$@"; do
  grep -q -x -E "(not )?ok [0-9]+ - $file" "$log" && empty=$((empty + 1))
done
runner_verdict node "$status" "$(($(count tests) - empty))" "$(count skipped)"
