#!/usr/bin/env bash
# Keeps the links of the Markdown files true: every relative link, image and
# reference definition names a file or folder inside FOLDER that exists,
# and an anchor (#name) into a Markdown file names one of its headings, as
# GitHub makes their anchors, or an HTML anchor of it. A link with a scheme
# (https:, mailto:) is left alone: the test runs offline.
# The files are those git tracks or would track where FOLDER is the top of a
# work tree, so that a build folder's npm packages are left out; elsewhere,
# as in an installed doc folder, every Markdown file under FOLDER.
# Usage: links_test.sh FOLDER
set -u
root=$(realpath "$1")
cd "$root" || exit 1
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.md')
else
  mapfile -t files < <(find . -name '*.md' -not -path '*/node_modules/*' | sed 's#^\./##' | sort)
fi

# Prints "LINE TARGET" for each link of a Markdown file. A paragraph is read
# whole, since a link's text may wrap; code, fenced or inline, holds none.
links() {
  awk '
    function flush(   s, rest, before) {
      s = paragraph
      # Inline code becomes its line ends alone, which keeps the line count.
      rest = ""
      while (match(s, /`[^`]*`/)) {
        before = substr(s, RSTART, RLENGTH)
        rest = rest substr(s, 1, RSTART - 1) lineends(before)
        s = substr(s, RSTART + RLENGTH)
      }
      s = rest s
      emit(s, "\\]\\([^)]*\\)", 1)
      emit(s, "(href|src)=\"[^\"]*\"", 0)
      paragraph = ""
    }
    function lineends(text,   ends, n) {
      for (n = count(text); n > 0; n--) ends = ends "\n"
      return ends
    }
    function count(text) { return gsub(/\n/, "", text) }
    # Prints the target of each match of pattern in s, with the line it is
    # on: from the third character of the match where paren is set, from
    # the quote otherwise.
    function emit(s, pattern, paren,   above, target) {
      above = 0
      while (match(s, pattern)) {
        target = substr(s, RSTART, RLENGTH)
        if (paren) {
          target = substr(target, 3, length(target) - 3)
        } else {
          sub(/^[a-z]*="/, "", target)
          sub(/"$/, "", target)
        }
        gsub(/\n/, " ", target)
        sub(/^ +/, "", target)
        # A title after the target, or angle brackets around it.
        sub(/ .*/, "", target)
        if (target ~ /^<.*>$/) target = substr(target, 2, length(target) - 2)
        print start + above + count(substr(s, 1, RSTART - 1)), target
        above += count(substr(s, 1, RSTART + RLENGTH - 1))
        s = substr(s, RSTART + RLENGTH)
      }
    }
    /^ *(```|~~~)/ { flush(); fenced = !fenced; next }
    fenced { next }
    /^ ? ? ?\[[^]]+\]: / {
      target = $0
      sub(/^ *\[[^]]+\]: */, "", target)
      sub(/ .*/, "", target)
      print FNR, target
      next
    }
    /^[ \t]*$/ { flush(); next }
    { if (paragraph == "") { start = FNR; paragraph = $0 } else paragraph = paragraph "\n" $0 }
    END { flush() }' "$1"
}

# Prints the anchors of a Markdown file: its headings as GitHub makes them
# (lower case, punctuation but - and _ dropped, spaces as -, a repeat given
# -1, -2 and so on), and the names and ids of its HTML elements.
anchors() {
  awk '
    /^ *(```|~~~)/ { fenced = !fenced; next }
    fenced { next }
    /^#+ / {
      text = $0
      sub(/^#+ +/, "", text)
      sub(/ +#+ *$/, "", text)
      # A link in a heading reads as its text.
      while (match(text, /\[[^]]*\]\([^)]*\)/)) {
        link = substr(text, RSTART, RLENGTH)
        sub(/\]\(.*/, "", link)
        text = substr(text, 1, RSTART - 1) substr(link, 2) substr(text, RSTART + RLENGTH)
      }
      text = tolower(text)
      gsub(/[!-,.\/:-@[-^`{-~]/, "", text)
      gsub(/ /, "-", text)
      print (seen[text]++ ? text "-" (seen[text] - 1) : text)
    }
    {
      line = $0
      while (match(line, /(id|name)="[^"]*"/)) {
        anchor = substr(line, RSTART, RLENGTH)
        sub(/^[a-z]*="/, "", anchor)
        print substr(anchor, 1, length(anchor) - 1)
        line = substr(line, RSTART + RLENGTH)
      }
    }' "$1"
}

failed=0
checked=0
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  while read -r line target; do
    [[ "$target" =~ ^[A-Za-z][A-Za-z0-9+.-]*: || "$target" == //* || -z "$target" ]] && continue
    checked=$((checked + 1))
    path=${target%%#*}
    anchor=""
    [[ "$target" == *#* ]] && anchor=${target#*#}
    if [ -z "$path" ]; then
      resolved=$file
    elif [[ "$path" == /* ]]; then
      resolved=${path#/}
    else
      resolved=$(dirname "$file")/$path
    fi
    resolved=$(realpath -m --relative-to="$root" "$resolved")
    if [[ "$resolved" == ..* ]]; then
      echo "$file:$line: $target leads out of $root"
      failed=1
    elif [ ! -e "$resolved" ]; then
      echo "$file:$line: $target: no such file ($resolved)"
      failed=1
    elif [ -n "$anchor" ] && [[ "$resolved" == *.md ]] &&
      ! anchors "$resolved" | grep -q -x -F -e "$anchor"; then
      echo "$file:$line: $target: $resolved has no heading or element whose anchor is #$anchor"
      failed=1
    fi
  done < <(links "$file")
done
if [ "$checked" = 0 ]; then
  echo "found no relative link in the ${#files[@]} Markdown files of $root"
  exit 1
fi
[ $failed = 1 ] || echo "${#files[@]} Markdown files, $checked relative links: each resolves"
exit $failed
