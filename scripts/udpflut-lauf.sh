#!/bin/bash
# Runs Pelagor under an X display with its UDP position input on, floods the
# port with scripts/udpflut.py and measures while the flood runs:
#   - the answer time of the message window (scripts/infoping.py, every 0.25 s),
#   - the time the "Datei" menu takes to open after a click (xdotool),
#   - the program's CPU share (from /proc),
#   - datagrams the kernel dropped at the program's socket (/proc/net/udp),
# and takes screenshots (a menu open, the map scrolled) at 10, 30 and 60 s.
#
#   scripts/udpflut-lauf.sh [-b BUILD] [-d :N] [-o OUTDIR] [-p PORT]
#                           [-r RATE] [-s SECONDS] [-g GARBAGE]
#
# The program runs with a home folder of its own (a temporary folder) and the
# sample project. An X server is started on the display when none answers
# there (Xvfb, with openbox); what the script started it ends.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
disp=:36
out=/tmp/udpflut
port=10110
rate=10000
seconds=60
garbage=10
while getopts b:d:o:p:r:s:g: o; do
    case $o in
    b) build=$(cd "$OPTARG" && pwd) ;;
    d) disp=$OPTARG ;;
    o) out=$OPTARG ;;
    p) port=$OPTARG ;;
    r) rate=$OPTARG ;;
    s) seconds=$OPTARG ;;
    g) garbage=$OPTARG ;;
    *) sed -n 2,16p "$0"; exit 64 ;;
    esac
done
mkdir -p "$out"
export DISPLAY=$disp
. "$here/scripts/xlauf.sh"
xlauf_home udpflut
cp -r "$here/samples/." "$home/Documents/Pelagor/Beispiel/"
cat >"$XDG_CONFIG_HOME/Halvorix/Pelagor.ini" <<EOF
[General]
Com=101
Udpport=$port
EOF

xlauf_x 1600x1000x24

"$build/Pelagor" "$home/Documents/Pelagor/Beispiel/PelagorBeispiel.txt" >"$out/pelagor.log" 2>&1 &
prog=$!
pids+=($prog)
ping="python3 $here/scripts/infoping.py"

# ready: the message window answers
for _ in $(seq 1 120); do
    $ping --seconds 0.1 | grep -q 'answer=0' && break
    sleep 0.5
done
sleep 5
win=$(xdotool search --onlyvisible --name '^Pelagorix$' | head -1)
xdotool windowsize "$win" 1500 940 windowmove "$win" 0 22
sleep 2
X=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {print $NF}')
Y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {print $NF}')
WIDTH=$(xwininfo -id "$win" | awk '/Width:/ {print $NF}')
HEIGHT=$(xwininfo -id "$win" | awk '/Height:/ {print $NF}')
echo "window=$win pid=$prog geometry=${WIDTH}x${HEIGHT}+$X+$Y" | tee "$out/summary.txt"

ms() { echo $(($(date +%s%N) / 1000000)); }
ticks() { awk '{print $14 + $15}' "/proc/$prog/stat" 2>/dev/null || echo 0; }
# the program's socket in /proc/net/udp: rx queue (hex bytes) and drops (last column)
sockzeile() { grep -i " 00000000:$(printf '%04X' "$port") " /proc/net/udp | head -1; }
drops() { sockzeile | awk '{print $NF}'; }
rxqueue() { printf '%d' "0x$(sockzeile | awk '{split($5, q, ":"); print q[2]}')"; }
hz=$(getconf CLK_TCK)

# The "Datei" menu opened by a click: the time until its window is viewable.
menuzeit() {
    python3 "$here/scripts/menuzeit.py" $((X + 25)) $((Y + 8)) | sed 's/^ms=//'
}

# before the flood: the same measurements on a quiet port
$ping --seconds 5 >"$out/ping-ruhig.txt"
menu_ruhig=$(menuzeit)
xdotool key Escape
sleep 0.5

drops0=$(drops)
python3 "$here/scripts/udpflut.py" --port "$port" --rate "$rate" --seconds "$seconds" --garbage "$garbage" \
    >"$out/sender.log" 2>&1 &
sender=$!
pids+=($sender)
# the clock starts with the first datagram (the sender makes its broken ones first)
for _ in $(seq 1 600); do
    grep -q '^start' "$out/sender.log" && break
    sleep 0.01
done
$ping --seconds "$seconds" >"$out/ping-flut.txt" &
pids+=($!)
start=$(ms)
ticks0=$(ticks)
: >"$out/samples.txt"
for s in $(printf "%s\n" 10 30 $((seconds - 3)) | sort -n -u); do
    while [ $(($(ms) - start)) -lt $((s * 1000)) ]; do
        echo "t=$((($(ms) - start) / 1000)) drops=$(($(drops) - drops0)) rx_queue_bytes=$(rxqueue) cpu_ticks=$(($(ticks) - ticks0))" >>"$out/samples.txt"
        sleep 1
    done
    m=$(menuzeit)
    echo "t=$s at_ms=$(($(ms) - start)) menu_ms=$m" >>"$out/samples.txt"
    import -window root "$out/flut-${s}s-menu.png"
    xdotool key Escape
    sleep 0.3
    # move the map: scroll it with the keyboard (Ctrl+arrow)
    echo "t=$s at_ms=$(($(ms) - start)) scroll" >>"$out/samples.txt"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    xdotool key ctrl+Right ctrl+Right ctrl+Down
    sleep 1
    import -window root "$out/flut-${s}s-karte.png"
done
wait "$sender"
ende=$(ms)
ticks1=$(ticks)
dauer_ms=$((ende - start))
cpu=$(awk -v a="$ticks0" -v b="$ticks1" -v hz="$hz" -v d="$dauer_ms" 'BEGIN {printf "%.0f", 100 * (b - a) / hz / (d / 1000)}')
sleep 2
import -window root "$out/flut-ende.png"
$ping --seconds 0.1 | grep -q 'answer=0' && alive=yes || alive=no
{
    tail -1 "$out/sender.log"
    echo "cpu_percent=$cpu duration_ms=$dauer_ms dropped_by_kernel=$(($(drops) - drops0)) answers_after=$alive"
    python3 - "$out/ping-ruhig.txt" "$out/ping-flut.txt" <<'PY'
import sys, re
for name in sys.argv[1:]:
    v, bad = [], 0
    for z in open(name):
        m = re.search(r"ms=([\d.]+) answer=(\S+)", z)
        if m:
            v.append(float(m.group(1)))
            bad += m.group(2) != "0"
    v.sort()
    if v:
        print("%s: n=%d median_ms=%.1f p95_ms=%.1f max_ms=%.1f unanswered=%d" % (
            name.rsplit("/", 1)[-1], len(v), v[len(v) // 2], v[int(len(v) * 0.95)], v[-1], bad))
PY
    echo "menu_ms quiet=$menu_ruhig"
    grep menu_ms "$out/samples.txt"
} | tee -a "$out/summary.txt"
