#!/usr/bin/env bash
# Runs the playground's browser tests for CTest: Playwright driving Debian's
# Chromium on the page opened from disk. The pinned npm packages are
# installed under the build directory, never in the source tree. Fails when
# a test fails or none ran; exits with 77, which CTest reports as a skipped
# test, when a test was skipped or what the tests need is missing.
# Usage: browser_test.sh [--missing WHAT] -- BUILD_WEB_DIR [PLAYWRIGHT ARGUMENT]...
# The environment names the native program, the engine and the source tree
# (see playground.browser.mjs).
set -u
skip() {
  echo "skipped: the browser tests need $*"
  exit 77
}
if [ "${1:-}" = --missing ]; then
  skip "$2"
fi
[ "${1:-}" = -- ] && shift
work=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

chromium=$(command -v chromium || true)
{ [ -n "$chromium" ] && "$chromium" --version >/dev/null 2>&1; } || skip "chromium (Debian package chromium)"
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || skip "its fonts (Debian package fonts-dejavu-core)"
command -v npm >/dev/null 2>&1 || skip "npm (Debian package npm)"
[ -f "$work/playground.html" ] || skip "the playground page, which was not built"

# shellcheck source=web/tools/npm_packages.sh
source "$here/../tools/npm_packages.sh"
packages=$work/npm
install_npm_packages "$packages" ||
  skip "the npm packages pinned in web/package-lock.json, which npm ci could not install"

# The tests run from a copy beside the packages.
tests=$work/browser-tests
results=$work/browser-results
rm -rf "$tests" "$results"
mkdir -p "$tests" "$results/screenshots"
cp "$here/playwright.config.mjs" "$here/page_fixture.mjs" "$here"/*.browser.mjs "$tests/"
ln -s "$packages/node_modules" "$tests/node_modules"

export CHROMIUM=$chromium PLAYGROUND=$work/playground.html PLAYGROUND_RESULTS=$results
(cd "$tests" && node node_modules/@playwright/test/cli.js test "$@")
status=$?
read -r ran skipped < <(node -e '
  const { stats } = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  console.log(stats.expected + stats.unexpected + stats.flaky, stats.skipped);
' "$results/report.json" 2>/dev/null || echo "0 0")
echo "screenshots: $results/screenshots"
# shellcheck source=cmake/runner_verdict.sh
source "$here/../../cmake/runner_verdict.sh"
runner_verdict Playwright "$status" "$ran" "$skipped"
