#!/bin/bash
# Draws a fixed set of map views with a build's tools and keeps everything
# they produce, so that two builds can be compared file by file:
#
#   scripts/compare-views.sh BUILD OUT       draw into OUT (emptied first)
#   scripts/compare-views.sh --compare A B   list the files that differ
#
# OUT receives per scene (one data folder each):
#   views/SCENE-VIEW.png          the picture tools/kartenbild draws
#   views/SCENE-VIEW.txt          its corner line, and the hover hint and the
#                                 click answer of every 16th pixel (-H)
#   caches/SCENE/...              the chart and OSM caches and the working
#                                 files as the converters wrote them
#   caches/SCENE.txt              the same dumped as text (encdump, osmdump,
#                                 datdump, the converters' own report)
#
# Every run uses the same folders (/tmp/pelagor-compare-views, guarded by a
# lock, so that runs from several work trees take turns): the OSM cache
# names carry a code of the source's path, size and date, and the inputs are
# copied there with one fixed date, so that the names come out the same.
# HOME and XDG_* point into that folder; nothing of the user's is read.
set -u

if [ "${1:-}" = "--compare" ]; then
    [ $# -eq 3 ] || { echo "usage: $0 --compare DIR_A DIR_B" >&2; exit 2; }
    a=$2 b=$3 anders=0 gleich=0
    while IFS= read -r f; do
        if [ ! -e "$b/$f" ]; then
            echo "only in $a: $f"; anders=$((anders + 1))
        elif ! cmp -s "$a/$f" "$b/$f"; then
            echo "differs: $f"; anders=$((anders + 1))
        else
            gleich=$((gleich + 1))
        fi
    done < <(cd "$a" && find . -type f | sed 's|^\./||' | sort)
    while IFS= read -r f; do
        [ -e "$a/$f" ] || { echo "only in $b: $f"; anders=$((anders + 1)); }
    done < <(cd "$b" && find . -type f | sed 's|^\./||' | sort)
    echo "$gleich identical, $anders different"
    [ "$anders" -eq 0 ]
    exit
fi

[ $# -eq 2 ] || { echo "usage: $0 BUILD OUT | --compare DIR_A DIR_B" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
mkdir -p "$2" && out=$(cd "$2" && pwd) || exit 2
quelle=$(cd "$(dirname "$0")/.." && pwd)
# the test data beside the checkout
testdaten=$(cd "$quelle/.." && pwd)/shared/testdata
[ -d "$testdaten" ] || echo "no $testdaten (the test data belong in ../shared/testdata beside the checkout): the scenes made from them are left out" >&2
for t in kartenbild encconvert osmconvert encdump osmdump datdump; do
    [ -x "$build/tools/$t" ] || { echo "missing $build/tools/$t" >&2; exit 2; }
done

wurzel=/tmp/pelagor-compare-views
exec 9>"$wurzel.lock"
flock 9
rm -rf "$wurzel" "${out:?}"/*
mkdir -p "$wurzel/in" "$out/views" "$out/caches"

export QT_QPA_PLATFORM=offscreen TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LANGUAGE
datum='2020-01-01 00:00:00 UTC'
fehler=0

# Copies an input file into the fixed input folder with the fixed date.
eingabe() { # SOURCE [NAME]
    local ziel="$wurzel/in/${2:-$(basename "$1")}"
    mkdir -p "$(dirname "$ziel")"
    cp "$1" "$ziel" && touch -d "$datum" "$ziel"
    echo "$ziel"
}

# Starts a scene: a home folder of its own; sets daten (the data folder).
szene() {
    name=$1
    heim="$wurzel/home-$name"
    mkdir -p "$heim/Documents" "$heim/share" "$heim/config" "$heim/cache" "$heim/run"
    chmod 700 "$heim/run"
    export HOME="$heim" XDG_DATA_HOME="$heim/share" XDG_CONFIG_HOME="$heim/config" \
        XDG_CACHE_HOME="$heim/cache" XDG_RUNTIME_DIR="$heim/run"
    daten="$heim/share/Halvorix/Pelagor"
    mkdir -p "$daten/Enc_data" "$daten/Osm_data"
}

lauf() { # TOOL ARGS... (output to stdout, a failure is counted)
    "$build/tools/$@" || { echo "failed: $*" >&2; fehler=$((fehler + 1)); }
}

# One picture with its hover and click answers: VIEW LAT LON STEP [options]
blick() {
    local v=$1 lat=$2 lon=$3 step=$4
    shift 4
    lauf kartenbild "$out/views/$name-$v.png" "$lat" "$lon" "$step" -H "$out/views/$name-$v.hover" 16 "$@" \
        > "$out/views/$name-$v.txt"
    cat "$out/views/$name-$v.hover" >> "$out/views/$name-$v.txt" 2>/dev/null
    rm -f "$out/views/$name-$v.hover"
}

# The caches and working files of the scene's data folder, raw and as text.
caches() {
    local ziel="$out/caches/$name"
    mkdir -p "$ziel"
    (cd "$daten" && find . -type f ! -name '*.lock' ! -name 'Instanz*' | sort | while IFS= read -r f; do
        mkdir -p "$ziel/$(dirname "$f")" && cp "$f" "$ziel/$f"
    done)
    {
        [ -n "$(ls -A "$daten/Enc_data")" ] && lauf encdump "$daten/Enc_data/"
        [ -n "$(ls -A "$daten/Osm_data")" ] && lauf osmdump "$daten/Osm_data/"
        local dat=("$daten"/*.dat)
        [ -e "${dat[0]}" ] && (cd "$daten" && lauf datdump ./*.dat)
    } >> "$out/caches/$name.txt" 2>&1
}

# The chart views: every projection, safety depth, display category, day
# and night, lights and texts off, labels and the UTM grid.
encblicke() { # LAT LON STEP
    local lat=$1 lon=$2 s=$3
    for p in 0 1 2; do blick "p$p" "$lat" "$lon" "$s" -p "$p"; done
    for d in 0 5 20; do blick "d$d" "$lat" "$lon" "$s" -d "$d"; done
    for e in 1 2 4; do blick "e$e" "$lat" "$lon" "$s" -e "$e"; done
    blick nacht "$lat" "$lon" "$s" -n
    blick nacht-p1-e4 "$lat" "$lon" "$s" -n -p 1 -e 4
    blick ohnelicht "$lat" "$lon" "$s" -L
    blick ohnetext "$lat" "$lon" "$s" -T
    blick beschriftet "$lat" "$lon" "$s" -b -t -u
    blick klein "$lat" "$lon" "$s" -k
    for z in $((s - 4)) $((s + 3)); do blick "s$z" "$lat" "$lon" "$z"; done
}

# The NOAA chart cell of the Chesapeake Bay.
szene enc-us4md81m
lauf encconvert "$(eingabe "$quelle/samples/enc/US4MD81M.000")" "$daten/Enc_data/" > "$out/caches/$name.txt"
encblicke 38.97 -76.48 24
blick start 38.75 -76.42 20
caches

# The small GDAL-written cell.
szene enc-gb4gdal1
lauf encconvert "$(eingabe "$quelle/tests/data/enc/GB4GDAL1.000")" "$daten/Enc_data/" > "$out/caches/$name.txt"
encblicke 54.4 10.2 24
caches

# Monaco's harbour at several scale steps and in every projection.
osmblicke() {
    for s in 21 24 26 28 30 31; do blick "s$s" 43.735 7.422 "$s"; done
    blick p1 43.731 7.419 26 -p 1
    blick p2 43.736 7.424 26 -p 2
    blick nacht 43.735 7.423 26 -n
    blick beschriftet 43.735 7.423 27 -b -t -k
}
if [ -f "$testdaten/osm/monaco-port-hercule.osm" ]; then
    szene osm-monaco
    lauf osmconvert --cache "$daten/Osm_data/" "$(eingabe "$testdaten/osm/monaco-port-hercule.osm")" \
        | grep -v '^seconds ' > "$out/caches/$name.txt"
    osmblicke
    caches
else
    echo "no $testdaten/osm/monaco-port-hercule.osm: the Monaco scene is left out" >&2
fi

szene osm-sample
lauf osmconvert --cache "$daten/Osm_data/" "$(eingabe "$quelle/samples/osm/monaco-port-hercule.osmzip")" \
    | grep -v '^seconds ' > "$out/caches/$name.txt"
osmblicke
caches

# The OSM files of the tests, in one cache.
szene osm-tests
dateien=()
for f in osm/seed.osm osmdraw/hafen.osm osmdraw/kueste_kurz.osm osmdraw/kueste_verkehrt.osm osminfo/links.osm; do
    dateien+=("$(eingabe "$quelle/tests/data/$f" "$f")")
done
lauf osmconvert --cache "$daten/Osm_data/" "${dateien[@]}" | grep -v '^seconds ' > "$out/caches/$name.txt"
blick seed 54.0 10.0 26
blick hafen 43.71 7.40 28
blick links 43.71 7.42 28
blick kueste 43.80 7.45 24
blick kueste-p1 43.80 7.45 26 -p 1
caches

# The sample project as the project window loads it, at its start view.
szene sample
mkdir -p "$wurzel/in/sample"
cp -r "$quelle/samples/." "$wurzel/in/sample/"
find "$wurzel/in/sample" -exec touch -d "$datum" {} +
blick start 38.75 -76.42 20 -P "$wurzel/in/sample/PelagorBeispiel.txt"
blick start-p1 38.75 -76.42 20 -p 1
blick monaco 43.735 7.422 26
blick annapolis 38.97 -76.48 24 -b -t
caches

echo "$(find "$out" -type f | wc -l) files in $out, $fehler failed runs"
[ "$fehler" -eq 0 ]
