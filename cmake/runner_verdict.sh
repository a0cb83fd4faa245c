# shellcheck shell=bash
# The verdict of a test runner wrapped in a CTest test; sourced.

# Exits as CTest should see a runner's run: its own failing status, 1 when it
# ran no test, 77 (skipped) when it skipped any, and 0 otherwise.
# Usage: runner_verdict RUNNER STATUS RAN SKIPPED
runner_verdict() {
  local runner=$1 status=$2 ran=${3:-0} skipped=${4:-0}
  [ "$status" -eq 0 ] || exit "$status"
  if [ "$ran" -eq 0 ]; then
    echo "$runner ran no test"
    exit 1
  fi
  if [ "$skipped" -ne 0 ]; then
    echo "skipped: $skipped of the $ran tests $runner ran"
    exit 77
  fi
  exit 0
}
