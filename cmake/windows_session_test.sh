#!/usr/bin/env bash
# Pipes INPUT to the native program and to the Windows program, and compares
# them: the Windows program's standard output must be the native one's with
# every LF written as CR LF, and that is the only difference; the exit status
# must be the same, and standard error must be empty, as it is natively.
# Usage: windows_session_test.sh NATIVE INPUT -- COMMAND...
#   COMMAND runs the Windows program (under Wine, say).
set -u
native=$1
input=$2
shift 3
work=$(mktemp -d "$PWD/scratch.XXXXXX")
ulimit -f 102400
trap 'rm -rf "$work"' EXIT

# Through a pipe, as a user pipes a session in: the cats are the point.
# shellcheck disable=SC2002
cat "$input" | timeout 60 "$native" >"$work/native.out" 2>"$work/native.err"
native_status=${PIPESTATUS[1]}
# shellcheck disable=SC2002
cat "$input" | timeout 100 "$@" >"$work/windows.out" 2>"$work/windows.err"
windows_status=${PIPESTATUS[1]}

failed=0
if [ "$windows_status" -ne "$native_status" ]; then
  echo "exit status $windows_status, the native program's $native_status"
  failed=1
fi
for program in native windows; do
  if [ -s "$work/$program.err" ]; then
    echo "the $program program's standard error is not empty:"
    head -c 2000 "$work/$program.err"
    failed=1
  fi
done
perl -0777 -pe 's/\n/\r\n/g' "$work/native.out" >"$work/expected"
if ! cmp -s "$work/expected" "$work/windows.out"; then
  echo "standard output differs from the native program's with CR LF line ends" \
    "(expected <, actual >; ^M is a CR, \$ a line end):"
  diff <(cat -A "$work/expected") <(cat -A "$work/windows.out") | head -40
  failed=1
fi
exit $failed
