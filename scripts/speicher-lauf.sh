#!/bin/bash
# Starts Pelagor under an X display with the sample project (and, with -k,
# a KML file added to it as a further project line) and measures, once the
# start is over:
#   - the peak and the resident memory (VmHWM, VmRSS of /proc/PID/status),
#   - the processor time the idle program takes over a minute (-s seconds),
#   - the size of the working files of the data folder,
#   - with -r N, the processor time and the peak memory of N redraws (the map
#     moved by Ctrl+Right, one after another) and the resident memory after
#     them and after as many idle seconds again; with -m the main window is
#     maximised first (a double click on its title bar, as openbox has it),
# and keeps a screenshot of the screen in the output folder (-o).
#
#   scripts/speicher-lauf.sh [-b BUILD] [-d :N] [-o OUTDIR] [-k FILE.kml]
#                            [-s SECONDS] [-r N] [-m] [-h heaptrack]
#
# The start is over when the message window answers and the program's
# processor use has stayed under a tenth of a processor for five seconds
# (at most ten minutes). The program runs with a home folder of its own (a
# temporary folder). An X server is started on the display when none
# answers there (Xvfb, with openbox); what the script started it ends.
# With -h heaptrack the program runs under heaptrack, whose file goes to
# the output folder.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
disp=:36
out=/tmp/speicher
kml=
seconds=60
vor=
redraws=0
maximiert=0
while getopts b:d:o:k:s:h:r:m o; do
    case $o in
    b) build=$(cd "$OPTARG" && pwd) ;;
    d) disp=$OPTARG ;;
    o) out=$OPTARG ;;
    k) kml=$(cd "$(dirname "$OPTARG")" && pwd)/$(basename "$OPTARG") ;;
    s) seconds=$OPTARG ;;
    h) vor=$OPTARG ;;
    r) redraws=$OPTARG ;;
    m) maximiert=1 ;;
    *) sed -n 2,23p "$0"; exit 64 ;;
    esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
export DISPLAY=$disp
. "$here/scripts/xlauf.sh"
xlauf_home speicher
projekt=$home/Documents/Pelagor/Beispiel
cp -r "$here/samples/." "$projekt/"
if [ -n "$kml" ]; then
    ln -s "$kml" "$projekt/gross.kml"
    # the KML line after the last data line, before the map settings
    sed -i '/^Gpx1=route.gpx/a Kml1=gross.kml' "$projekt/PelagorBeispiel.txt"
fi

xlauf_x 2000x1250x24

ms() { echo $(($(date +%s%N) / 1000000)); }
hz=$(getconf CLK_TCK)
start=$(ms)
if [ -n "$vor" ]; then
    $vor -o "$out/heaptrack" "$build/Pelagor" "$projekt/PelagorBeispiel.txt" >"$out/pelagor.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 100); do
        prog=$(pgrep -P $! -x Pelagor | head -1)
        [ -n "$prog" ] && break
        sleep 0.1
    done
else
    "$build/Pelagor" "$projekt/PelagorBeispiel.txt" >"$out/pelagor.log" 2>&1 &
    prog=$!
    pids+=($prog)
fi
ticks() { awk '{print $14 + $15}' "/proc/$prog/stat" 2>/dev/null || echo 0; }
status() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$prog/status"; }
# A redraw is over when the program is quiet again: two seconds in a row of
# less than a tenth of a second of processor time.
ruhig_abwarten() {
    ruhig=0
    while [ $ruhig -lt 2 ]; do
        a=$(ticks)
        sleep 1
        if [ $(($(ticks) - a)) -le $((hz / 10)) ]; then ruhig=$((ruhig + 1)); else ruhig=0; fi
    done
}

# ready: the message window answers and the program has become quiet
for _ in $(seq 1 240); do
    python3 "$here/scripts/infoping.py" --seconds 0.1 | grep -q 'answer=0' && break
    sleep 0.5
done
ruhig=0
for _ in $(seq 1 600); do
    t0=$(ticks)
    sleep 1
    if [ $(($(ticks) - t0)) -le $((hz / 10)) ]; then
        ruhig=$((ruhig + 1))
        [ $ruhig -ge 5 ] && break
    else
        ruhig=0
    fi
done
bereit=$(ms)
rss_start=$(status VmRSS)
t0=$(ticks)
m0=$(ms)
sleep "$seconds"
t1=$(ticks)
m1=$(ms)
import -window root "$out/bildschirm.png"
daten=$XDG_DATA_HOME/Halvorix/Pelagor
dateien=$(find "$daten" -maxdepth 1 -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
{
    echo "start_s=$(((bereit - start) / 1000))"
    echo "VmHWM_kB=$(status VmHWM)"
    echo "VmRSS_after_start_kB=$rss_start"
    echo "VmRSS_after_idle_kB=$(status VmRSS)"
    echo "idle_cpu_percent=$(awk -v t=$((t1 - t0)) -v hz="$hz" -v ms=$((m1 - m0)) 'BEGIN {printf "%.2f", 100 * t / hz / (ms / 1000)}')"
    echo "working_files_kB=$((dateien / 1024))"
    ls -l "$daten" | awk 'NR > 1 {print "  " $5, $NF}'
} | tee "$out/summary.txt"

if [ "$redraws" -gt 0 ]; then
    win=$(xdotool search --onlyvisible --name '^Pelagorix' | head -1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    if [ "$maximiert" = 1 ]; then
        # the title bar lies just above the window's client area (where
        # xwininfo puts it: xdotool adds the frame to its position)
        oben=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {print $4}')
        xdotool mousemove $((X + WIDTH / 2)) $((oben - 8)) click --repeat 2 --delay 80 1
        for _ in $(seq 1 100); do
            eval "$(xdotool getwindowgeometry --shell "$win")"
            [ "$WIDTH" -ge $(($(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1]}') - 20)) ] && break
            sleep 0.1
        done
        echo "window=${WIDTH}x${HEIGHT}" | tee -a "$out/summary.txt"
        # the redraw of the larger map
        ruhig_abwarten
    fi
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    t0=$(ticks)
    for _ in $(seq 1 "$redraws"); do
        xdotool key ctrl+Right
        ruhig_abwarten
    done
    t1=$(ticks)
    import -window root "$out/bildschirm-verschoben.png"
    {
        echo "redraw_cpu_s=$(awk -v t=$((t1 - t0)) -v hz="$hz" -v n="$redraws" 'BEGIN {printf "%.2f", t / hz / n}')"
        echo "VmHWM_after_redraws_kB=$(status VmHWM)"
        echo "VmRSS_after_redraws_kB=$(status VmRSS)"
    } | tee -a "$out/summary.txt"
    # and once the map has been idle as long again
    sleep "$seconds"
    echo "VmRSS_after_redraws_idle_kB=$(status VmRSS)" | tee -a "$out/summary.txt"
fi
