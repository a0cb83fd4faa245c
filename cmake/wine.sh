#!/usr/bin/env bash
# Runs a Windows program under Wine, as the tests of a cross build do: in the
# Wine prefix PREFIX, made on the first run, with no display and no message
# but the program's own. With --console the program has a console, as when
# it is started from a Windows terminal.
# Usage: wine.sh [--console] PREFIX PROGRAM [ARGUMENT]...
set -u
console=0
if [ "${1:-}" = --console ]; then
  console=1
  shift
fi
prefix=$1
shift
if ! command -v wine >/dev/null 2>&1; then
  echo "skipped: this test needs wine (Debian packages wine and wine64)"
  exit 77
fi
export WINEPREFIX=$prefix WINEDEBUG=-all
# No .NET or Gecko installer offered on the first run, and no menu entries
# made on the desktop of whoever runs the tests.
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
unset DISPLAY WAYLAND_DISPLAY

# Tests run side by side; one of them makes the prefix while the others wait.
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -e "$prefix/.made" ]; then
    if ! wine wineboot --init >"$prefix.log" 2>&1; then
      echo "wine could not make its prefix $prefix:"
      cat "$prefix.log"
      exit 1
    fi
    touch "$prefix/.made"
  fi
) 9>"$prefix.lock" || exit 1
# Wine's server quits three seconds after its last program by default; a
# program that starts while it winds down can fail in Wine's own code, which
# a busy machine makes likely between two tests. It stays up a while longer
# here; where it already runs, this asks nothing.
wineserver -p15 </dev/null >/dev/null 2>&1

if [ $console -eq 1 ]; then
  # script gives Wine a terminal, for which it makes a console.
  exec script -qec "$(printf '%q ' wine "$@")" /dev/null
fi
exec wine "$@"
