#!/usr/bin/env bash
# Runs the playground's core browser tests (playground.core.mjs) for CTest in
# Firefox or WebKit, each from its Debian package: Debian's firefox-esr
# through WebDriver BiDi with puppeteer-core, or WebKitWebDriver and its
# MiniBrowser under xvfb-run with selenium-webdriver, both pinned in
# web/package-lock.json and installed under the build directory. Fails when a
# test fails or none ran; exits with 77, which CTest reports as a skipped
# test, when a test was skipped or what the tests need is missing, naming the
# package to install.
# Usage: core_browser_test.sh [--missing WHAT] -- firefox|webkit BUILD_WEB_DIR
# The environment names the native program, the engine and the source tree
# (see playground.core.mjs).
set -u
skip() {
  echo "skipped: the browser tests in $name need $*"
  exit 77
}
missing=
if [ "${1:-}" = --missing ]; then
  missing=$2
  shift 2
fi
[ "${1:-}" = -- ] && shift
browser=$1
name=$browser
[ "$browser" = firefox ] && name=Firefox
[ "$browser" = webkit ] && name=WebKit
[ -z "$missing" ] || skip "$missing"
work=$(cd "$2" && pwd) || exit 2
here=$(cd "$(dirname "$0")" && pwd)

run=()
case $browser in
  firefox)
    firefox=$(command -v firefox-esr || command -v firefox || true)
    { [ -n "$firefox" ] && "$firefox" --version >/dev/null 2>&1; } || skip "firefox-esr (Debian package firefox-esr)"
    export FIREFOX=$firefox
    ;;
  webkit)
    WEBKIT_DRIVER=$(command -v WebKitWebDriver || true)
    [ -n "$WEBKIT_DRIVER" ] || skip "WebKitWebDriver (Debian package webkit2gtk-driver)"
    minibrowser=(/usr/lib/*/webkit2gtk-4.1/MiniBrowser)
    WEBKIT_BROWSER=${minibrowser[0]}
    [ -x "$WEBKIT_BROWSER" ] || skip "MiniBrowser (Debian package webkit2gtk-driver)"
    export WEBKIT_DRIVER WEBKIT_BROWSER
    # MiniBrowser draws into a window: a virtual X display, even on a
    # desktop whose GTK would choose Wayland.
    export GDK_BACKEND=x11
    command -v xvfb-run >/dev/null 2>&1 || skip "xvfb-run (Debian package xvfb)"
    command -v xauth >/dev/null 2>&1 || skip "xauth (Debian package xauth)"
    run=(xvfb-run --auto-servernum --server-args="-screen 0 1600x1200x24")
    # WebKit's sandbox does not start for root, as in a container or CI.
    if [ "$(id -u)" -eq 0 ]; then
      export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
    fi
    ;;
  *)
    echo "usage: core_browser_test.sh -- firefox|webkit BUILD_WEB_DIR" >&2
    exit 2
    ;;
esac
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || skip "its fonts (Debian package fonts-dejavu-core)"
command -v npm >/dev/null 2>&1 || skip "npm (Debian package npm)"
[ -f "$work/playground.html" ] || skip "the playground page, which was not built"

# shellcheck source=web/tools/npm_packages.sh
source "$here/../tools/npm_packages.sh"
packages=$work/npm
install_npm_packages "$packages" ||
  skip "the npm packages pinned in web/package-lock.json, which npm ci could not install"

# The tests run from a copy beside the packages.
tests=$work/$browser-tests
results=$work/$browser-results
rm -rf "$tests" "$results"
mkdir -p "$tests" "$results/screenshots"
cp "$here/playground.core.mjs" "$here/browsers.mjs" "$tests/"
ln -s "$packages/node_modules" "$tests/node_modules"

# The X server's key in the results, not in a folder of xvfb-run's own,
# whose removal has been seen to fail and fail the run.
[ ${#run[@]} -eq 0 ] || run+=(--auth-file="$results/Xauthority")
export PLAYGROUND_BROWSER=$browser PLAYGROUND=$work/playground.html PLAYGROUND_RESULTS=$results
"${run[@]}" bash "$here/../../cmake/node_test.sh" -- "$tests/playground.core.mjs"
status=$?
echo "screenshots: $results/screenshots"
exit "$status"
