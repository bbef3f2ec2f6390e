#!/bin/sh
# The map views of bench_redraw with the drawing helpers and on one thread,
# on the machine as it is, beside busy processes (three per processor,
# separate processes, not threads of the benchmark), and held on two
# processors (taskset -c 0,1) beside them. With a second build the two
# builds are measured the same way, each run of one beside each run of the
# other.
#
#   scripts/bench-busy.sh [-r RUNS] [-p BUSY] [-f FILTER] [-o OUT] BUILD [OLD_BUILD]
#
# Every round runs each build with helpers and with one thread
# (PELAGOR_BENCH_BAENDER=0,1), in an order that turns round by round, so
# that a slow spell of the machine falls on all of them alike. It prints
# the CPU model and, per place and benchmark, the median time of each
# (ms), helpers / one thread, and the spread of each configuration's own
# runs ((slowest - fastest) / median, in per cent: the noise of the
# figures), and with each place the machine's load (the one-minute load
# average read before each run: lowest, median, highest).
# The busy processes are started and ended by the script itself.
# RUNS: rounds per place (5); BUSY: busy processes (3 per processor);
# FILTER: a benchmark regex (the five real views, run quiet); OUT: the
# folder for the JSON of every run (a temporary one).
set -eu

RUNS=5
BUSY=$((3 * $(nproc)))
FILTER='^BM_(RedrawChartDay|RedrawMonacoDay|RedrawSampleProjectView|FirstRedrawSampleProjectView|PanStepSampleProjectView)/min_time'
OUT=
while getopts r:p:f:o: opt; do
  case $opt in
    r) RUNS=$OPTARG ;;
    p) BUSY=$OPTARG ;;
    f) FILTER=$OPTARG ;;
    o) OUT=$OPTARG ;;
    *) echo "usage: $0 [-r RUNS] [-p BUSY] [-f FILTER] [-o OUT] BUILD [OLD_BUILD]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r RUNS] [-p BUSY] [-f FILTER] [-o OUT] BUILD [OLD_BUILD]" >&2; exit 2; }
NEU=$(cd "$1" && pwd)
ALT=
[ $# -ge 2 ] && ALT=$(cd "$2" && pwd)
for b in "$NEU" $ALT; do
  [ -x "$b/bench/bench_redraw" ] || { echo "no $b/bench/bench_redraw" >&2; exit 2; }
done
[ -n "$OUT" ] || OUT=$(mktemp -d /tmp/bench-busy-XXXXXX)
mkdir -p "$OUT"
TMP=$(mktemp -d /tmp/bench-busy-tmp-XXXXXX)

LAST=""
last_aus() {
  for p in $LAST; do kill "$p" 2>/dev/null || true; done
  for p in $LAST; do wait "$p" 2>/dev/null || true; done
  LAST=""
}
last_an() {
  i=0
  while [ $i -lt "$BUSY" ]; do
    sh -c 'while :; do :; done' &
    LAST="$LAST $!"
    i=$((i + 1))
  done
}
aufraeumen() {
  last_aus
  rm -rf "$TMP"
}
trap aufraeumen EXIT
trap 'exit 130' INT TERM

# Monaco's XML once, not in every run, from the test data beside the
# checkout (../shared/testdata)
MONACO=$(cd "$(dirname "$0")/.." && pwd)/../shared/testdata/osm/monaco.osm.pbf
if [ -z "${PELAGOR_MONACO_OSM:-}" ]; then
  if [ ! -f "$MONACO" ]; then
    echo "no $MONACO (the test data belong in ../shared/testdata beside the checkout): Monaco is drawn only where the build finds them itself" >&2
  elif ! command -v osmium >/dev/null; then
    echo "no osmium: Monaco's XML is not made here" >&2
  else
    osmium cat "$MONACO" -o "$TMP/monaco.osm"
    PELAGOR_MONACO_OSM=$TMP/monaco.osm
    export PELAGOR_MONACO_OSM
  fi
fi

# the variants: build:helpers|one
VARIANTEN="neu:helfer neu:eins"
[ -n "$ALT" ] && VARIANTEN="$VARIANTEN alt:helfer alt:eins"

lauf() { # place variant round
  ort=$1 var=$2 runde=$3
  build=$NEU
  [ "${var%%:*}" = alt ] && build=$ALT
  baender=
  [ "${var#*:}" = eins ] && baender=0,1
  vor=
  [ "$ort" = zwei ] && vor="taskset -c 0,1"
  echo "  $ort $var round $runde" >&2
  echo "$ort $(cut -d' ' -f1 /proc/loadavg)" >>"$OUT/last.txt"
  env QT_QPA_PLATFORM=offscreen ${baender:+PELAGOR_BENCH_BAENDER=$baender} $vor "$build/bench/bench_redraw" \
    --benchmark_filter="$FILTER" --benchmark_format=json >"$OUT/$ort-${var%%:*}-${var#*:}-$runde.json" 2>"$OUT/$ort-${var%%:*}-${var#*:}-$runde.err" ||
    echo "  that run failed: $OUT/$ort-${var%%:*}-${var#*:}-$runde.err" >&2
}

for ort in ruhig last zwei; do
  echo "== $ort" >&2
  last_aus
  if [ "$ort" != ruhig ]; then
    last_an
    sleep 2
  fi
  runde=1
  while [ $runde -le "$RUNS" ]; do
    # the order turns each round
    set -- $VARIANTEN
    k=1
    while [ $k -lt $runde ]; do
      v=$1
      shift
      set -- "$@" "$v"
      k=$((k + 1))
    done
    for var in "$@"; do lauf "$ort" "$var" "$runde"; done
    runde=$((runde + 1))
  done
done
last_aus

echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) processors; busy processes: $BUSY; rounds: $RUNS; JSON: $OUT"
python3 - "$OUT" "$RUNS" <<'EOF'
import json, sys, os, statistics, collections
out, runs = sys.argv[1], int(sys.argv[2])
t = collections.defaultdict(list)  # (ort, build, art, bench) -> [(round, ms)]
for f in sorted(os.listdir(out)):
    if not f.endswith('.json'):
        continue
    ort, build, art, runde = f[:-5].split('-')
    try:
        d = json.load(open(os.path.join(out, f)))
    except Exception:
        continue
    for b in d.get('benchmarks', []):
        if b.get('error_occurred') or not b.get('real_time'):
            continue
        ms = b['real_time'] * {'ms': 1, 'us': 1e-3, 'ns': 1e-6, 's': 1e3}[b.get('time_unit', 'ns')]
        t[(ort, build, art, b['name'].split('/min_time')[0])].append((int(runde), ms))
def med(l):
    return statistics.median([m for _, m in l]) if l else float('nan')
def quot(a, b):
    return a / b if b == b and b > 0 else float('nan')
def streuung(l):
    # the spread of one configuration's own runs, per cent of its median
    m = [x for _, x in l]
    return 100 * quot(max(m) - min(m), statistics.median(m)) if len(m) > 1 else float('nan')
last = collections.defaultdict(list)
try:
    for zeile in open(os.path.join(out, 'last.txt')):
        o, l = zeile.split()
        last[o].append(float(l))
except (OSError, ValueError):
    pass
orte = {'ruhig': 'quiet', 'last': 'beside busy processes', 'zwei': 'taskset -c 0,1 beside busy processes'}
builds = sorted({k[1] for k in t}, key=lambda b: b != 'neu')
namen = {'neu': 'new', 'alt': 'old'}
for ort in ['ruhig', 'last', 'zwei']:
    benches = sorted({k[3] for k in t if k[0] == ort})
    if not benches:
        continue
    print(f'\n### {orte[ort]}\n')
    if last[ort]:
        l = last[ort]
        print(f'load (1-min average before each run): {min(l):.1f} / {statistics.median(l):.1f} / {max(l):.1f} (lowest / median / highest)\n')
    kopf = ['benchmark']
    for b in builds:
        n = namen[b]
        kopf += [f'{n} helpers ms', f'{n} one ms', f'{n} helpers/one', f'{n} helpers spread %', f'{n} one spread %']
    if 'alt' in builds:
        kopf += ['new/old helpers']
    print('| ' + ' | '.join(kopf) + ' |')
    print('|' + '---|' * len(kopf))
    for be in benches:
        z = [be]
        for b in builds:
            h, e = t[(ort, b, 'helfer', be)], t[(ort, b, 'eins', be)]
            z += [f'{med(h):.2f}', f'{med(e):.2f}', f'{quot(med(h), med(e)):.2f}', f'{streuung(h):.0f}', f'{streuung(e):.0f}']
        if 'alt' in builds:
            z.append(f"{quot(med(t[(ort, 'neu', 'helfer', be)]), med(t[(ort, 'alt', 'helfer', be)])):.2f}")
        print('| ' + ' | '.join(z) + ' |')
EOF
