#!/usr/bin/env bash
# The Windows program when its standard output or input fails, under Wine:
# one line on standard error, exit status 1, and standard output holds
# exactly what was written before the failure. Windows has no SIGPIPE: a
# reader that goes away is a write error like any other.
# Usage: windows_io_errors_test.sh CASE -- COMMAND...
#   CASE is closed_output, full_device, lost_reader or input_directory;
#   COMMAND runs the Windows program (under Wine, say).
set -u
case=$1
shift 2
work=$(mktemp -d "$PWD/scratch.XXXXXX")
ulimit -f 102400
trap 'rm -rf "$work"' EXIT

failed=0
expect() {
  local what=$1 expected=$2 actual=$3
  if [ "$expected" != "$actual" ]; then
    printf '%s: expected %q, got %q\n' "$what" "$expected" "$actual"
    failed=1
  fi
}

# Standard error must hold exactly one line, in text mode: LINE and CR LF.
expect_error() {
  if ! cmp -s "$work/err" <(printf '%s\r\n' "$1"); then
    printf 'standard error: expected %q, got %q\n' "$1"$'\r\n' "$(cat -A "$work/err")"
    failed=1
  fi
}

session=$'i 1 2 3 -1\np\nf\nq\n'
case $case in
  closed_output)
    printf '%s' "$session" | timeout 100 "$@" >&- 2>"$work/err"
    expect "exit status" 1 "${PIPESTATUS[1]}"
    expect_error "pooled-list: write error: Bad file descriptor"
    ;;
  full_device)
    printf '%s' "$session" | timeout 100 "$@" >/dev/full 2>"$work/err"
    expect "exit status" 1 "${PIPESTATUS[1]}"
    expect_error "pooled-list: write error: No space left on device"
    ;;
  lost_reader)
    # Enough output that the reader is gone long before the program is done.
    for _ in $(seq 20000); do printf 'f\n'; done >"$work/long.in"
    timeout 100 "$@" <"$work/long.in" >"$work/long.out" 2>/dev/null
    timeout 100 "$@" <"$work/long.in" 2>"$work/err" | head -c 1000 >"$work/out"
    expect "exit status" 1 "${PIPESTATUS[0]}"
    expect_error "pooled-list: write error: Broken pipe"
    cmp -s "$work/out" <(head -c 1000 "$work/long.out") || {
      echo "what the reader got is not the start of the output"
      failed=1
    }
    ;;
  input_directory)
    # Windows itself can not make a directory a program's input; Wine can,
    # and its read fails with a reason of Wine's own.
    timeout 100 "$@" <"$work" >"$work/out" 2>"$work/err"
    expect "exit status" 1 "$?"
    if ! grep -q -x -E $'pooled-list: read error: [^\r]+\r' "$work/err" ||
      [ "$(wc -l <"$work/err")" -ne 1 ]; then
      printf 'standard error: expected one line "pooled-list: read error: ...", got %q\n' \
        "$(cat -A "$work/err")"
      failed=1
    fi
    cmp -s "$work/out" <(printf '\r\nYour Command [i d p f g s]? ') || {
      echo "standard output is not the one prompt written before the read:"
      cat -A "$work/out"
      failed=1
    }
    ;;
  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
exit $failed
