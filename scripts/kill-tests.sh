#!/bin/bash
# Kills the program's long operations with SIGKILL, at exact moments (strace
# fault injection: the process is killed on entering its n-th linkat or
# rename, the calls that put a finished file in place, or its n-th unlink) and at random
# moments, runs them again cleanly and checks that nothing was lost or left
# twice. Prints one line per run and "<case> <mode>: N of RUNS good".
#
#   scripts/kill-tests.sh [-b BUILD] [-n RUNS] [-o OUTDIR] CASE...
#
#   enc        chart folder import (tools/encconvert, eight cells): after the
#              kill and a clean re-run every cell's cache is complete and
#              listed once in Catalog.dat
#   osm        OSM conversion of two sources (tools/osmconvert): after the kill
#              and a clean re-run (of the sources without points file, as the
#              program's import does it) one catalogue record per source and the
#              shared attribute and highlight files exactly as long as after
#              one clean conversion (nothing doubled, nothing dead left)
#   refresh    project refresh (message 0x8190/100 to a running Pelagor with
#              the sample project): after the kill and a restart the working
#              files Track.dat, Route.dat and Poi.dat are the whole files
#   recording  GPX recording of the own track (Pelagor fed over UDP), killed
#              at random, on entering its k-th write into the recording
#              (strace attached) or in the middle of its k-th write that
#              reaches over a page boundary of the file, cut there
#              (build/tests/schreibschnitt.so preloaded): importing it
#              together with another track file at the next start gives both
#              tracks apart, none joined to the other, and after that start
#              the recording is well-formed XML (xmllint)
#
# Pelagor runs headless (QT_QPA_PLATFORM=offscreen) with a home folder of its
# own. Needs strace, xmllint (libxml2-utils) and python3.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
runs=20
out=/tmp/kill-tests
while getopts b:n:o: o; do
    case $o in
    b) build=$(cd "$OPTARG" && pwd) ;;
    n) runs=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '2,/^set -u/p' "$0" | sed '$d'; exit 64 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { sed -n '2,/^set -u/p' "$0" | sed '$d'; exit 64; }
mkdir -p "$out"
testdata=$here/../shared/testdata
work=$(mktemp -d /tmp/kill-tests.XXXXXX)
pids=()
aufraeumen() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap aufraeumen EXIT

# The programs run from copies, so that a build during the runs cannot change them.
mkdir -p "$work/bin/tools"
cp "$build/Pelagor" "$work/bin/"
for t in encconvert encdump osmconvert osmdump datdump; do cp "$build/tools/$t" "$work/bin/tools/"; done
schnitt=""
if [ -f "$build/tests/schreibschnitt.so" ]; then
    schnitt=$work/bin/schreibschnitt.so
    cp "$build/tests/schreibschnitt.so" "$schnitt"
fi
build=$work/bin

ergebnis() { # case mode good runs
    echo "$1 $2: $3 of $4 good" | tee -a "$out/summary.txt"
}
# a random delay in seconds below $1 (milliseconds)
zufall() { awk -v m="$1" -v s="$(date +%N)" 'BEGIN {srand(s); printf "%.3f", rand() * m / 1000}'; }
ms() { echo $(($(date +%s%N) / 1000000)); }
# runs "$@" under strace, killed on entering its $1-th call of $2
toeten_bei() {
    local n=$1 call=$2
    shift 2
    { strace -f -qq -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when="$n" "$@" >/dev/null 2>&1; } 2>/dev/null
}
# runs "$@" under strace, killed on entering a linkat that puts file $1 in place
toeten_bei_datei() {
    local pfad=$1
    shift
    { strace -f -qq -o /dev/null -P "$pfad" -e trace=linkat -e inject=linkat:signal=KILL:when=1 "$@" >/dev/null 2>&1; } 2>/dev/null
}
# runs "$@" and kills it after $1 seconds
toeten_nach() {
    local s=$1
    shift
    "$@" >/dev/null 2>&1 &
    local p=$!
    sleep "$s"
    kill -9 "$p" 2>/dev/null
    wait "$p" 2>/dev/null
}

# ---------------------------------------------------------------- enc
fall_enc() {
    local q=$work/enc/quelle zellen=() i
    mkdir -p "$q"
    local gb=$here/tests/data/enc/GB4GDAL1.000 us=$testdata/s57/US4MD81M/US4MD81M.000
    for i in 1 2 3 4 5 6; do cp "$gb" "$q/GB4KILL$i.000"; done
    if [ -f "$us" ]; then
        cp "$us" "$q/US4KILL7.000"
        cp "$us" "$q/US4MD81M.000"
        chmod u+w "$q"/*.000
    else
        cp "$gb" "$q/GB4KILL7.000"
        cp "$gb" "$q/GB4KILL8.000"
    fi
    for f in "$q"/*.000; do zellen+=("$(basename "$f" .000)"); done
    local conv=$build/tools/encconvert
    # duration and number of linkat and rename calls of one clean run
    local t0 t1 links
    t0=$(ms)
    strace -f -qq -o "$work/enc.strace" -e trace=linkat,rename "$conv" "$q/" "$work/enc/ref/" >/dev/null 2>&1
    t1=$(ms)
    links=$(grep -cE '(linkat|rename)\(' "$work/enc.strace")
    echo "enc: ${#zellen[@]} cells, one clean run $((t1 - t0)) ms under strace, $links linkat and rename calls"

    pruefe_enc() { # cache -> "" when good, else the reason
        local c=$1 grund="" z n
        local kat
        kat=$("$build/tools/encdump" "$c" 2>/dev/null | awk '/^CAT / {print $2}')
        for z in "${zellen[@]}"; do
            n=$(grep -cx "$z" <<<"$kat")
            [ "$n" = 1 ] || grund="$grund $z listed $n times;"
            [ -f "$c/$z/Linien.dat" ] || grund="$grund $z has no complete cache;"
        done
        [ "$(wc -l <<<"$kat")" = "${#zellen[@]}" ] || grund="$grund catalogue has $(wc -l <<<"$kat") records;"
        echo "$grund"
    }

    local modus gut r c grund vorher
    for modus in exact random; do
        gut=0
        for r in $(seq 1 "$runs"); do
            c=$work/enc/c$r-$modus/
            rm -rf "$c"
            # even runs: a complete cache whose cells changed since (converted again)
            if [ $((r % 2)) = 0 ]; then
                "$conv" "$q/" "$c" >/dev/null 2>&1
                touch -d '+1 minute' "$q"/*.000
            fi
            if [ "$modus" = exact ]; then
                # the 5th link first, then points spread over the whole run
                local k=5
                [ "$r" -gt 2 ] && k=$(((r * 7) % links + 1))
                toeten_bei "$k" linkat,rename "$conv" "$q/" "$c"
                vorher="kill at linkat or rename $k"
            else
                local s
                s=$(zufall $((t1 - t0)))
                toeten_nach "$s" "$conv" "$q/" "$c"
                vorher="kill after ${s}s"
            fi
            touch -d '-1 minute' "$q"/*.000 2>/dev/null
            "$conv" "$q/" "$c" >/dev/null 2>&1
            grund=$(pruefe_enc "$c")
            if [ -z "$grund" ]; then
                gut=$((gut + 1))
                echo "enc $modus run $r ($vorher): good"
            else
                echo "enc $modus run $r ($vorher): BAD$grund"
            fi
            rm -rf "$c"
        done
        ergebnis enc "$modus" "$gut" "$runs"
    done
}

# ---------------------------------------------------------------- osm
fall_osm() {
    local q=$work/osm
    mkdir -p "$q"
    local quellen=()
    if [ -f "$testdata/osm/karlsruhe.osm.bz2" ]; then
        bzcat "$testdata/osm/karlsruhe.osm.bz2" >"$q/karlsruhe.osm"
        quellen+=("$q/karlsruhe.osm")
    fi
    quellen+=("$here/samples/osm/monaco-port-hercule.osmzip")
    local conv=$build/tools/osmconvert
    local t0 t1
    t0=$(ms)
    strace -f -qq -o "$work/osm.strace" -e trace=linkat,rename "$conv" --cache "$q/ref/" "${quellen[@]}" >"$work/osm.out" 2>&1
    t1=$(ms)
    # the program converts a source only when its points file is missing
    local namen=()
    mapfile -t namen < <(awk '/^cache / {print $2}' "$work/osm.out")
    wiederholen() { # cache: the clean re-run, as the program's import does it
        local i
        for i in "${!quellen[@]}"; do
            [ -f "$1/${namen[$i]}.osp" ] || "$conv" --cache "$1" "${quellen[$i]}" >/dev/null 2>&1
        done
    }
    local links
    links=$(grep -cE '(linkat|rename)\(' "$work/osm.strace")
    local ref_attrs ref_heli ref_kat
    ref_attrs=$(stat -c %s "$q/ref/Osmattrs.osx")
    ref_heli=$(stat -c %s "$q/ref/Osmheli.osx")
    ref_kat=$("$build/tools/osmdump" "$q/ref/" catalog | awk '{print $2}' | sort | tr '\n' ' ')
    echo "osm: ${#quellen[@]} sources, clean run $((t1 - t0)) ms under strace, $links linkat and rename calls," \
        "caches ${namen[*]}; Osmattrs.osx $ref_attrs bytes, Osmheli.osx $ref_heli bytes"

    pruefe_osm() {
        local c=$1 grund="" kat a h
        kat=$("$build/tools/osmdump" "$c" catalog 2>/dev/null | awk '{print $2}' | sort | tr '\n' ' ')
        [ "$kat" = "$ref_kat" ] || grund="$grund catalogue [$kat];"
        a=$(stat -c %s "$c/Osmattrs.osx" 2>/dev/null)
        h=$(stat -c %s "$c/Osmheli.osx" 2>/dev/null)
        [ "$a" = "$ref_attrs" ] || grund="$grund Osmattrs.osx $a bytes;"
        [ "$h" = "$ref_heli" ] || grund="$grund Osmheli.osx $h bytes;"
        ls "$c" | grep -q '^Osmlauf' && grund="$grund run file left;"
        echo "$grund"
    }

    local modus gut r c grund vorher k s
    for modus in exact random; do
        gut=0
        for r in $(seq 1 "$runs"); do
            c=$work/osm/c$r-$modus/
            rm -rf "$c"
            if [ "$modus" = exact ] && [ "$r" -le 6 ]; then
                # runs 1..6: between a source's catalogue record and its points
                # file (the first source, the last one); runs 3..6 are killed
                # there again in a second run before the clean one
                local i=$(((r - 1) % 2 * (${#quellen[@]} - 1)))
                local osp=$c${namen[$i]}.osp
                toeten_bei_datei "$osp" "$conv" --cache "$c" "${quellen[@]}"
                vorher="kill before ${namen[$i]}.osp: left $("$build/tools/osmdump" "$c" catalog 2>/dev/null | wc -l) catalogue records, $(ls "$c" | grep -c '\.osp$') points files"
                if [ "$r" -gt 2 ]; then
                    local j
                    for j in "${!quellen[@]}"; do
                        [ -f "$c${namen[$j]}.osp" ] ||
                            toeten_bei_datei "$osp" "$conv" --cache "$c" "${quellen[$j]}"
                    done
                    vorher="$vorher, twice"
                fi
            elif [ "$modus" = exact ]; then
                # then points spread over the whole run
                k=$(((r * 5) % links + 1))
                toeten_bei "$k" linkat,rename "$conv" --cache "$c" "${quellen[@]}"
                vorher="kill at linkat or rename $k"
            else
                s=$(zufall $((t1 - t0)))
                toeten_nach "$s" "$conv" --cache "$c" "${quellen[@]}"
                vorher="kill after ${s}s"
            fi
            wiederholen "$c"
            grund=$(pruefe_osm "$c")
            if [ -z "$grund" ]; then
                gut=$((gut + 1))
                echo "osm $modus run $r ($vorher): good"
            else
                echo "osm $modus run $r ($vorher): BAD$grund"
            fi
            rm -rf "$c"
        done
        ergebnis osm "$modus" "$gut" "$runs"
    done
}

# ---------------------------------------------------------------- Pelagor
# A home folder for Pelagor with the sample project; settings from $2...
pelagor_heim() {
    local h=$1
    shift
    rm -rf "$h"
    mkdir -p "$h/.config/Halvorix" "$h/run" "$h/Documents/Pelagor/Beispiel"
    chmod 700 "$h/run"
    cp -r "$here/samples/." "$h/Documents/Pelagor/Beispiel/"
    {
        echo "[General]"
        echo "Projekt=$h/Documents/Pelagor/Beispiel/PelagorBeispiel.txt"
        for z in "$@"; do echo "$z"; done
    } >"$h/.config/Halvorix/Pelagor.ini"
}
daten() { echo "$1/.local/share/Halvorix/Pelagor"; }
# starts Pelagor in home $1 (further arguments to it); sets $prog
pelagor_start() {
    local h=$1
    shift
    HOME=$h XDG_CONFIG_HOME=$h/.config XDG_DATA_HOME=$h/.local/share XDG_RUNTIME_DIR=$h/run \
        QT_QPA_PLATFORM=offscreen "$build/Pelagor" "$@" >>"$h/pelagor.log" 2>&1 &
    prog=$!
    pids+=("$prog")
    local i
    for i in $(seq 1 200); do
        XDG_RUNTIME_DIR=$h/run python3 "$here/scripts/infoping.py" --seconds 0.01 --timeout 1 2>/dev/null |
            grep -q 'answer=0' && return 0
        sleep 0.1
    done
    return 1
}
ping_code() { # home code
    XDG_RUNTIME_DIR=$1/run python3 "$here/scripts/infoping.py" --seconds 0.01 --code "$2" >/dev/null 2>&1
}
# waits until a refresh has started and ended (its marker file came and went)
warte_import() {
    local d i
    d=$(daten "$1")
    for i in $(seq 1 100); do
        [ -e "$d/Import.laeuft" ] && break
        sleep 0.02
    done
    for i in $(seq 1 1500); do
        [ -e "$d/Import.laeuft" ] || return 0
        sleep 0.05
    done
    return 1
}
# waits until no refresh is pending or running: no marker and the message window answers
warte_ruhe() {
    local d i
    d=$(daten "$1")
    for i in $(seq 1 1500); do
        if [ ! -e "$d/Import.laeuft" ] && ping_code "$1" 7; then
            sleep 0.5
            [ -e "$d/Import.laeuft" ] || return 0
        fi
        sleep 0.05
    done
    return 1
}
stopp() {
    kill -9 "$prog" 2>/dev/null
    { wait "$prog"; } 2>/dev/null
}

# ---------------------------------------------------------------- refresh
fall_refresh() {
    local h=$work/refresh
    pelagor_heim "$h"
    local d
    d=$(daten "$h")
    # the reference: the working files after one full refresh
    pelagor_start "$h" || { echo "refresh: Pelagor does not start"; return 1; }
    local t0 t1
    ping_code "$h" 100
    warte_ruhe "$h"
    t0=$(ms)
    ping_code "$h" 100
    warte_import "$h"
    t1=$(ms)
    stopp
    local dateien=(Track.dat Route.dat Poi.dat) f
    declare -A ref
    for f in "${dateien[@]}"; do ref[$f]=$(md5sum <"$d/$f" | cut -c1-32); done
    echo "refresh: one refresh takes $((t1 - t0)) ms; Track.dat $(stat -c %s "$d/Track.dat")," \
        "Route.dat $(stat -c %s "$d/Route.dat"), Poi.dat $(stat -c %s "$d/Poi.dat") bytes"

    pruefe_refresh() {
        local grund="" f
        for f in "${dateien[@]}"; do
            if [ ! -f "$d/$f" ]; then
                grund="$grund $f missing;"
            elif [ "$(md5sum <"$d/$f" | cut -c1-32)" != "${ref[$f]}" ]; then
                grund="$grund $f $(stat -c %s "$d/$f") bytes, not the whole file;"
            fi
        done
        echo "$grund"
    }

    local modus gut r grund vorher s k teil
    for modus in random exact; do
        gut=0
        for r in $(seq 1 "$runs"); do
            pelagor_start "$h" || { echo "refresh $modus run $r: Pelagor does not start"; continue; }
            warte_ruhe "$h"
            if [ "$modus" = exact ]; then
                # killed on entering its k-th unlink after the refresh was asked
                # for: a refresh deletes the working files and the route file
                # again while it imports (7 calls with the sample project)
                k=$(((r - 1) % 7 + 1))
                strace -f -qq -o /dev/null -p "$prog" -e trace=unlink,unlinkat \
                    -e inject=unlink,unlinkat:signal=KILL:when="$k" &
                local st=$!
                sleep 0.5
                ping_code "$h" 100
                for _ in $(seq 1 200); do kill -0 "$prog" 2>/dev/null || break; sleep 0.05; done
                kill "$st" 2>/dev/null
                wait "$st" 2>/dev/null
                vorher="kill at unlink $k"
            else
                s=$(zufall $((t1 - t0)))
                ping_code "$h" 100
                sleep "$s"
                vorher="kill after ${s}s"
            fi
            stopp
            teil=$(pruefe_refresh)
            [ -n "$teil" ] && vorher="$vorher, left:$teil marker $([ -e "$d/Import.laeuft" ] && echo yes || echo no)"
            # the restart (no project on the command line: the stored one)
            pelagor_start "$h" || { echo "refresh $modus run $r: Pelagor does not start again"; continue; }
            warte_ruhe "$h"
            stopp
            grund=$(pruefe_refresh)
            if [ -z "$grund" ]; then
                gut=$((gut + 1))
                echo "refresh $modus run $r ($vorher): good"
            else
                echo "refresh $modus run $r ($vorher): BAD after restart:$grund"
            fi
        done
        ergebnis refresh "$modus" "$gut" "$runs"
    done
}

# ---------------------------------------------------------------- recording
fall_recording() {
    local h=$work/rec port=$((20000 + RANDOM % 20000))
    local modus gut r s grund spur
    local andere=$here/samples/korita-zbevnica.gpx
    local ende_andere
    # the other file alone: how many tracks it gives
    pelagor_heim "$h"
    mkdir -p "$h/imp"
    printf 'Gpx1=%s\n' "$andere" >"$h/imp/PelagorImport.txt"
    pelagor_start "$h" "$h/imp/PelagorImport.txt" && warte_ruhe "$h"
    stopp
    ende_andere=$("$build/tools/datdump" "$(daten "$h")/Track.dat" | grep -c ' art=0$')
    echo "recording: $andere gives $ende_andere track(s); port $port"
    local modi=(random exact)
    if [ -n "$schnitt" ]; then modi+=(cut); else echo "recording: no schreibschnitt.so in the build, no cut runs"; fi
    for modus in "${modi[@]}"; do
    gut=0
    for r in $(seq 1 "$runs"); do
        pelagor_heim "$h" Com=101 Udpport=$port
        if [ "$modus" = cut ]; then
            LD_PRELOAD=$schnitt PELAGOR_SCHREIBSCHNITT=/Tracks/Tr PELAGOR_SCHREIBSCHNITT_NR=$(((r - 1) % 3 + 1)) \
                pelagor_start "$h" || { echo "recording run $r: Pelagor does not start"; continue; }
        else
            pelagor_start "$h" || { echo "recording run $r: Pelagor does not start"; continue; }
        fi
        # RMC sentences at 40 a second whose time runs 10 s a sentence: a
        # track point on every tick of the navigation timer
        python3 - "$port" <<'PY' &
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
t = time.time()
lat, lon = 38.75, -76.45
for i in range(4000):
    tm = time.gmtime(t + 10 * i)
    la = lat + i * 1e-4
    body = "GPRMC,%02d%02d%02d.00,A,%02d%07.4f,N,%03d%07.4f,W,5.0,45.0,%02d%02d%02d,,,A" % (
        tm.tm_hour, tm.tm_min, tm.tm_sec, int(la), (la - int(la)) * 60, int(-lon), (-lon - int(-lon)) * 60,
        tm.tm_mday, tm.tm_mon, tm.tm_year % 100)
    x = 0
    for c in body.encode():
        x ^= c
    s.sendto(("$%s*%02X\r\n" % (body, x)).encode(), ("127.0.0.1", int(sys.argv[1])))
    time.sleep(0.025)
PY
        local sender=$!
        if [ "$modus" = exact ]; then
            # killed on entering its k-th write into the recording (the
            # header is written before the program answers)
            local k=$(((r - 1) % 10 + 1)) datei="" st
            for _ in $(seq 1 100); do
                datei=$(ls "$h/Documents/Pelagor/Tracks/"Tr*.gpx 2>/dev/null | head -1)
                [ -n "$datei" ] && break
                sleep 0.05
            done
            strace -qq -o /dev/null -p "$prog" -P "$datei" -e trace=write,pwrite64,writev \
                -e inject=write,pwrite64,writev:signal=KILL:when="$k" 2>/dev/null &
            st=$!
            for _ in $(seq 1 300); do kill -0 "$prog" 2>/dev/null || break; sleep 0.05; done
            kill "$st" 2>/dev/null
            { wait "$st"; } 2>/dev/null
            s="at write $k"
        elif [ "$modus" = cut ]; then
            for _ in $(seq 1 300); do kill -0 "$prog" 2>/dev/null || break; sleep 0.05; done
            s="in page-crossing write $(((r - 1) % 3 + 1))"
            kill -0 "$prog" 2>/dev/null && s="$s, never cut"
        else
            s=$(awk -v z="$(date +%N)" 'BEGIN {srand(z); printf "%.3f", 3 + rand() * 7}')
            sleep "$s"
            s="after ${s}s"
        fi
        stopp
        kill "$sender" 2>/dev/null
        wait "$sender" 2>/dev/null
        spur=$(ls "$h/Documents/Pelagor/Tracks/"Tr*.gpx 2>/dev/null | head -1)
        grund=""
        case $s in *"never cut") grund=" the write was never cut;" ;; esac
        local punkte=0
        if [ -z "$spur" ]; then
            grund=" no recording;"
        else
            cp "$spur" "$out/recording-$modus-$r.gpx"
            # the next start, with an import of the recording and the other
            # track file in one project; it completes a recording whose end
            # the kill left torn
            rm -f "$(daten "$h")/Track.dat"
            mkdir -p "$h/imp"
            printf 'Gpx1=%s\nGpx1=%s\n' "$spur" "$andere" >"$h/imp/PelagorImport.txt"
            sed -i '/^Com=/d' "$h/.config/Halvorix/Pelagor.ini"
            if pelagor_start "$h" "$h/imp/PelagorImport.txt" && warte_ruhe "$h"; then
                local enden
                enden=$("$build/tools/datdump" "$(daten "$h")/Track.dat" | grep -c ' art=0$')
                [ "$enden" = $((ende_andere + 1)) ] || grund="$grund import gives $enden track ends, not $((ende_andere + 1));"
            else
                grund="$grund import did not finish;"
            fi
            stopp
            punkte=$(grep -c '<trkpt' "$spur")
            xmllint --noout "$spur" 2>/dev/null ||
                grund="$grund not well-formed after the next start ($(tail -c 60 "$spur" | tr -d '\r\n'));"
        fi
        if [ -z "$grund" ]; then
            gut=$((gut + 1))
            echo "recording $modus run $r (kill $s, $punkte points): good"
        else
            echo "recording $modus run $r (kill $s, $punkte points): BAD$grund"
        fi
    done
    ergebnis recording "$modus" "$gut" "$runs"
    done
}

for fall in "$@"; do
    case $fall in
    enc | osm | refresh | recording) "fall_$fall" 2>&1 | tee "$out/$fall.log" ;;
    *) echo "unknown case $fall" >&2; exit 64 ;;
    esac
done
