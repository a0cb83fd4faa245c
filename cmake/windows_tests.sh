#!/usr/bin/env bash
# Runs the tests of the Windows build that a native build made, under Wine,
# for CTest: fails when one fails or none ran, and exits with 77, which CTest
# reports as a skipped test, when one was skipped or what the build needs is
# missing.
# Usage: windows_tests.sh [--missing WHAT] -- BUILD_DIRECTORY
set -u
if [ "${1:-}" = --missing ]; then
  echo "skipped: the Windows build and its tests under Wine need $2"
  exit 77
fi
[ "${1:-}" = -- ] && shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
ran=$(sed -n 's/.*tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)
skipped=$(grep -c '(Skipped)$' "$log")
# shellcheck source=cmake/runner_verdict.sh
source "$(dirname "$0")/runner_verdict.sh"
runner_verdict ctest "$status" "${ran:-0}" "$skipped"
