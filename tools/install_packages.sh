#!/usr/bin/env bash
# Installs the Debian packages of the groups named in tools/packages.txt
# that are not installed yet, through sudo where not root; `all` is every
# group. A package counts as installed when an installed package provides
# it, as Node.js's own nodejs provides npm: asking apt for the real one
# would replace that Node.js. Where there is no apt-get, it prints the
# packages and what each is for, to install by other means, and fails.
# Usage: tools/install_packages.sh GROUP...   (groups: build tests web windows ci, or all)
set -euo pipefail
list=$(dirname "$0")/packages.txt
groups=$(sed -n 's/^\[\([a-z]*\)\].*/\1/p' "$list")

usage() {
  echo "usage: tools/install_packages.sh GROUP...   (groups: $(echo "$groups" | tr '\n' ' ')or all)" >&2
  exit 2
}
[ $# -gt 0 ] || usage
wanted=()
for group in "$@"; do
  if [ "$group" = all ]; then
    mapfile -t wanted <<<"$groups"
  elif grep -q -x -F -e "$group" <<<"$groups"; then
    wanted+=("$group")
  else
    echo "no group $group in $list" >&2
    usage
  fi
done

# Prints the lines "PACKAGE WHAT IT IS FOR" of the wanted groups, each
# package once, in the order of the list.
entries() {
  awk -v wanted=" ${wanted[*]} " '
    /^(#|$)/ { next }
    /^\[/ { group = substr($1, 2, length($1) - 2); next }
    index(wanted, " " group " ") && !seen[$1]++ { print }' "$list"
}

# The major version of clang, for the packages that must match it; empty
# where clang is not installed.
llvm_version() {
  command -v clang >/dev/null 2>&1 || return 0
  clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1
}

if ! command -v apt-get >/dev/null 2>&1; then
  llvm=$(llvm_version)
  echo "There is no apt-get here to install the Debian packages of ${wanted[*]}."
  echo "Install what your system calls these, then run the command again:"
  entries | awk -v llvm="$llvm" '{
    package = $1
    if (llvm != "") gsub(/\{llvm\}/, llvm, package)
    sub(/^[^ ]+ +/, "")
    printf "  %-30s %s\n", package, $0 }'
  [ -n "$llvm" ] || echo "({llvm} is the major version of your clang, as clang --version gives it.)"
  exit 1
fi

as_root=()
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "installing packages needs root, or sudo" >&2; exit 1; }
  as_root=(sudo)
fi
updated=0

# Installs those of the named packages that are missing.
install_missing() {
  local installed missing=() package
  # Every installed package, and every package that one provides.
  installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}, ${Provides}\n' |
    awk '/^ii/ { $1 = ""; print }' | tr ',' '\n' | sed 's/ *(.*//; s/^ *//; s/ *$//' | sort -u)
  for package in "$@"; do
    grep -q -x -F -e "$package" <<<"$installed" || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "installing: ${missing[*]}"
  if [ $updated = 0 ]; then
    "${as_root[@]}" apt-get update -qq
    updated=1
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

mapfile -t packages < <(entries | awk '{ print $1 }')
# The version comes from clang, so clang comes first where a package needs it.
if [[ "${packages[*]}" == *"{llvm}"* ]]; then
  [ -n "$(llvm_version)" ] || install_missing clang
  llvm=$(llvm_version)
  packages=("${packages[@]//\{llvm\}/$llvm}")
fi
install_missing "${packages[@]}"
echo "installed: the Debian packages of ${wanted[*]}"
