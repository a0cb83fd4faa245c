# shellcheck shell=bash
# The npm packages pinned in web/package-lock.json, installed under the build
# directory with npm ci, once for each version of the lock file; sourced.

# Installs them into DIR/node_modules; false when npm could not.
install_npm_packages() {
  local dir=$1 web
  web=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if cmp -s "$web/package-lock.json" "$dir/package-lock.json" && [ -d "$dir/node_modules" ]; then
    return 0
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$web/package.json" "$web/package-lock.json" "$dir/"
  if ! (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error); then
    rm -f "$dir/package-lock.json"
    return 1
  fi
}
