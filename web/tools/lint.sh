#!/usr/bin/env bash
# Lints the playground's JavaScript with eslint, which also keeps the model
# below the UI (eslint.config.mjs), and checks its formatting with prettier,
# both pinned in web/package-lock.json and installed under BUILD_WEB_DIR.
# They run on a copy of web/ beside the packages, where the config finds its
# plugins. With --fix, prettier's formatting is written back here.
# Usage: web/tools/lint.sh BUILD_WEB_DIR [--fix]
set -euo pipefail
web=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
work=$(cd "$1" && pwd)
fix=${2:-}
# shellcheck source=web/tools/npm_packages.sh
source "$web/tools/npm_packages.sh"
install_npm_packages "$work/npm"
copy=$work/lint
rm -rf "$copy"
mkdir -p "$copy"
mapfile -t files < <(cd "$web" && find . -path ./node_modules -prune -o -type f \
  \( -name '*.js' -o -name '*.mjs' -o -name '*.css' -o -name package.json \) -print | sed 's|^\./||' | sort)
(cd "$web" && cp --parents "${files[@]}" .prettierrc.json "$copy/")
ln -s "$work/npm/node_modules" "$copy/node_modules"
cd "$copy"
if [ "$fix" = --fix ]; then
  node node_modules/prettier/bin/prettier.cjs --write "${files[@]}" >/dev/null
  for file in "${files[@]}"; do cmp -s "$file" "$web/$file" || cp "$file" "$web/$file"; done
fi
node node_modules/prettier/bin/prettier.cjs --check "${files[@]}"
node node_modules/eslint/bin/eslint.js --max-warnings 0 .
echo "eslint and prettier: no findings"
