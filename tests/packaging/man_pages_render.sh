#!/usr/bin/env bash
# man_pages_render.sh PAGE...: renders each man page as man shows it (groff with the man macros,
# UTF-8, no hyphenation) and fails when a rendered word is none of the words written in the page:
# words run together, as where a .BR line gives a whole sentence as its arguments and groff joins
# them ("righechiusedaCRLF"), or text lost or garbled on the way.
set -euo pipefail
if ! command -v groff >/dev/null; then
    echo "groff is missing: apt-get install groff-base (scripts/install-packages.sh installs it)" >&2
    exit 1
fi
# Every run of letters, one a line; perl (in every Debian) knows which characters are letters.
letters() { perl -CSD -ne 'print "$_\n" for /\p{L}+/g'; }
# The page's text with each escape (\(aq, \[u2026], \fB, \-, \e) in place of a space.
unescaped() { perl -CSD -pe 's/\\(\(..|\[[^]]*\]|f(\(..|\[[^]]*\]|.)|[*n](\(..|\[[^]]*\]|.)|.)/ /g' "$1"; }

failed=0
for page in "$@"; do
    written=$(unescaped "$page" | letters | sort -u)
    rendered=$(groff -k -man -Tutf8 -P-cbou -rHY=0 -rLL=100n -ww -z "$page" 2>&1 >/dev/null || true)
    if [[ -n $rendered ]]; then
        echo "$page: groff warns:" >&2
        echo "$rendered" >&2
        failed=1
    fi
    text=$(groff -k -man -Tutf8 -P-cbou -rHY=0 -rLL=100n "$page")
    unknown=$(comm -13 <(echo "$written") <(letters <<<"$text" | sort -u))
    while read -r word; do
        [[ -n $word ]] || continue
        echo "$page: \"$word\" is not a word of the page; it renders as:" >&2
        grep -F -- "$word" <<<"$text" | sed 's/^ */    /' >&2
        failed=1
    done <<<"$unknown"
    if [[ -z $(grep -c . <<<"$text") || $(letters <<<"$text" | wc -l) -lt 100 ]]; then
        echo "$page: renders as almost nothing" >&2
        failed=1
    fi
done
exit $failed
