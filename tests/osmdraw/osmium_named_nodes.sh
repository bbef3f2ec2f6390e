#!/bin/sh
# Writes the named nodes of the Monaco harbour extract whose name no other
# tag of the file carries (no other object's name, no address or other value),
# as osmium-tool (Debian) places them:
#   tests/osmdraw/osmium_named_nodes.sh ../shared/testdata/osm > tests/data/osmdraw/monaco_named_nodes.txt
# Each line: node-id lat lon name (degrees as osmium writes them, the name in
# UTF-8 up to the line's end).
set -e
src=${1:-../shared/testdata/osm}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
osmium cat -O -f opl -o "$tmp/named.opl" "$src/monaco-port-hercule.osm"
python3 - "$tmp/named.opl" <<'PY'
import re, sys
def unescape(s):
    return re.sub(r'%([0-9a-fA-F]+)%', lambda m: chr(int(m.group(1), 16)), s)
objs = []
for line in open(sys.argv[1], encoding='utf-8'):
    f = line.split()
    tags, x, y = {}, None, None
    for t in f[1:]:
        if t[0] == 'T' and len(t) > 1:
            for kv in t[1:].split(','):
                k, _, v = kv.partition('=')
                tags[unescape(k)] = unescape(v)
        elif t[0] == 'x' and len(t) > 1:
            x = t[1:]
        elif t[0] == 'y' and len(t) > 1:
            y = t[1:]
    objs.append((f[0], tags, x, y))
count = {}
for o in objs:
    for v in o[1].values():
        count[v] = count.get(v, 0) + 1
for kind_id, tags, x, y in objs:
    name = tags.get('name')
    if name and kind_id[0] == 'n' and count[name] == 1 and x and y:
        print(kind_id[1:], y, x, name)
PY
