#!/bin/sh
# Lists the longest functions of the program's source folders, longest first:
# lines, file:line, name. Optional argument: how many (default 25).
# Needs Universal Ctags (Debian: universal-ctags).
command -v ctags >/dev/null || { echo "ctags (universal-ctags) fehlt" >&2; exit 1; }
cd "$(dirname "$0")/.." || exit 1
ctags -R --languages=C++ --kinds-C++=f --fields=+ne --output-format=xref \
    --_xformat='%{line} %{end} %{input} %{scope} %{name}' \
    platform coords mapview project navigation weather enc osm editors app gerfa tools 2>/dev/null |
    awk '$2 != "" { s = ($4 == "-" ? "" : $4 "::"); print $2 - $1 + 1, $3 ":" $1, s $5 }' |
    sort -rn | head -n "${1:-25}"
