#!/bin/sh
# Writes the vertices of a sample of ways (every 7th way tagged highway,
# building, natural or landuse) of the shared OSM extracts, as osmium-tool
# (Debian) places its nodes:
#   tests/osm/osmium_vertices.sh ../shared/testdata/osm > tests/data/osm/expected_vertices.txt
# Each line: file way-id lat lon lat lon ... (degrees as osmium writes them).
set -e
src=${1:-../shared/testdata/osm}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bzcat "$src/karlsruhe.osm.bz2" > "$tmp/karlsruhe.osm"
bzcat "$src/West-Oakland.osm.bz2" > "$tmp/West-Oakland.osm"
cp "$src/monaco-port-hercule.osm" "$tmp/monaco-port-hercule.osm"
for f in monaco-port-hercule karlsruhe West-Oakland; do
    osmium add-locations-to-ways -f opl -O -o "$tmp/$f.opl" "$tmp/$f.osm"
    grep '^w' "$tmp/$f.opl" | grep -E ' T([^ ]*,)?(highway|building|natural|landuse)=' | awk -v f="$f" '
        NR % 7 == 1 {
            id = substr($1, 2); nodes = ""
            for (i = 2; i <= NF; i++) if (substr($i, 1, 1) == "N") nodes = substr($i, 2)
            n = split(nodes, a, ",")
            line = f " " id
            for (j = 1; j <= n; j++) {
                if (match(a[j], /x[-0-9.]+y[-0-9.]+$/) == 0) continue
                xy = substr(a[j], RSTART + 1)
                split(xy, p, "y")
                line = line " " p[2] " " p[1]
            }
            print line
        }'
done
