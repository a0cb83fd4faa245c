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
tests=$(count tests)
skipped=$(count skipped)
if [ "$status" -ne 0 ]; then
  exit "$status"
fi
if [ "${tests:-0}" -eq 0 ]; then
  echo "node ran no test"
  exit 1
fi
if [ "${skipped:-0}" -ne 0 ]; then
  echo "skipped: $skipped of $tests tests"
  exit 77
fi
