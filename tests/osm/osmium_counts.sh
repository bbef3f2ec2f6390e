#!/bin/sh
# Writes the expected object counts per category of the shared OSM extracts,
# counted by osmium-tool (Debian) from the tags that define each category:
#   tests/osm/osmium_counts.sh ../shared/testdata/osm > tests/data/osm/expected_counts.txt
# Each line: file category nodes ways multipolygon-relations expression...
# Nodes and ways are those holding the tags; relations those of type
# multipolygon holding them. Referenced objects are not counted (-R).
set -e
src=${1:-../shared/testdata/osm}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bzcat "$src/karlsruhe.osm.bz2" > "$tmp/karlsruhe.osm"
bzcat "$src/West-Oakland.osm.bz2" > "$tmp/West-Oakland.osm"
cp "$src/monaco-port-hercule.osm" "$tmp/monaco-port-hercule.osm"
count() { # file type -> number of objects of that type
    osmium fileinfo -e -g "data.count.$2" "$1"
}
while read -r kat ausdruck; do
    for f in monaco-port-hercule karlsruhe West-Oakland; do
        osmium tags-filter -R -O -o "$tmp/t.osm" "$tmp/$f.osm" $ausdruck 2>/dev/null
        osmium tags-filter -R -O -o "$tmp/mp.osm" "$tmp/t.osm" r/type=multipolygon 2>/dev/null
        echo "$f $kat $(count "$tmp/t.osm" nodes) $(count "$tmp/t.osm" ways) $(count "$tmp/mp.osm" relations) $ausdruck"
    done
done <<'LIST'
2 nwr/highway=motorway,motorway_link
4 nwr/highway=primary,primary_link
5 nwr/highway=secondary,secondary_link
8 nwr/highway=residential
9 nwr/highway=service
12 nwr/highway=pedestrian,footway,path,steps
19 nwr/highway=bus_stop nwr/amenity=bus_station
20 n/highway=crossing,traffic_signals,stop,give_way,street_lamp,elevator,toll_gantry n/amenity=elevator n/traffic_sign
41 nwr/railway=rail
43 nwr/railway=tram,subway
91 nwr/amenity=restaurant,cafe,bar,pub,fast_food,ice_cream,biergarten,food_court,drinking_water,water_point
92 nwr/amenity=school,college,kindergarten,library,university
97 nwr/amenity=place_of_worship
122 n/tourism=museum,attraction,viewpoint,artwork,information,gallery,zoo,aquarium
126 nwr/landuse=residential
129 nwr/natural=wood,tree_row,tree,scrub,heath
135 nwr/boundary=administrative
150 w/natural=coastline
LIST
