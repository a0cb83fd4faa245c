#!/usr/bin/env bash
# Runs Node tests that need an npm package pinned in web/package-lock.json
# (scorm-again, a real SCORM run-time), installed under the build directory
# as for the browser tests, never in the source tree; POOLED_LIST_NPM names
# their node_modules. Verdicts as cmake/node_test.sh gives them; exits with
# 77, which CTest reports as a skipped test, where npm is missing or npm ci
# could not install the packages.
# Usage: npm_node_test.sh [--missing WHAT] -- BUILD_WEB_DIR FILE...
set -u
skip() {
  echo "skipped: these tests need $*"
  exit 77
}
if [ "${1:-}" = --missing ]; then
  skip "$2"
fi
[ "${1:-}" = -- ] && shift
work=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
command -v npm >/dev/null 2>&1 || skip "npm (Debian package npm)"
# shellcheck source=web/tools/npm_packages.sh
source "$here/npm_packages.sh"
install_npm_packages "$work/npm" ||
  skip "the npm packages pinned in web/package-lock.json, which npm ci could not install"
POOLED_LIST_NPM=$work/npm/node_modules exec bash "$here/../../cmake/node_test.sh" -- "$@"
