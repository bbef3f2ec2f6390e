#!/usr/bin/env python3
"""Draws the fill patterns of the OSM area layer as 16 x 16 XPM files in
resources/osm/ (own drawings). Run from the repository root."""

import sys as _sys

if len(_sys.argv) > 1:
    # No arguments: --help prints the usage, anything else is a wrong call.
    _hilfe = _sys.argv[1] in ("-h", "--help")
    print("usage: python3 tools/osmmuster.py   (no arguments; run from the repository root)\n" + __doc__,
          file=_sys.stdout if _hilfe else _sys.stderr)
    _sys.exit(0 if _hilfe else 2)

import os

B = 16

def xpm(name, grund, zeichen):
    """zeichen: list of (colour, set of (x, y))."""
    farben = [grund] + [f for f, _ in zeichen]
    codes = "abcdefgh"
    feld = [[0] * B for _ in range(B)]
    for i, (_, punkte) in enumerate(zeichen, start=1):
        for x, y in punkte:
            feld[y % B][x % B] = i
    zeilen = ['/* XPM */', 'static char *%s[] = {' % name.lower(),
              '"%d %d %d 1",' % (B, B, len(farben))]
    for i, f in enumerate(farben):
        zeilen.append('"%s c %s",' % (codes[i], f))
    for y in range(B):
        zeilen.append('"%s"%s' % ("".join(codes[v] for v in feld[y]), "," if y < B - 1 else ""))
    zeilen.append('};')
    with open(os.path.join("resources", "osm", name + ".xpm"), "w") as f:
        f.write("\n".join(zeilen) + "\n")

def baum(cx, cy):
    return {(cx + dx, cy + dy) for dx in range(-1, 2) for dy in range(-2, 1)} | {(cx, cy + 1)}

def kreuz(cx, cy):
    return {(cx, cy + d) for d in range(-2, 3)} | {(cx + d, cy - 1) for d in (-1, 1)}

def punkte(liste):
    return set(liste)

xpm("BMWALD", "#ADD19E", [("#6FA35E", baum(4, 4) | baum(12, 12))])
xpm("BMOBST", "#AEDFA3", [("#5E9E4E", {(3, 3), (4, 3), (3, 4), (4, 4), (11, 11), (12, 11), (11, 12), (12, 12)})])
xpm("BMWEIN", "#AEDFA3", [("#7A5EA3", {(4, y) for y in range(2, 7)} | {(12, y) for y in range(10, 15)})])
xpm("BMBRACH", "#C8E6C8", [("#8AB58A", {(2, 5), (3, 4), (4, 5), (10, 13), (11, 12), (12, 13)})])
xpm("BMMUD", "#D9D9C0", [("#8C8C5A", {(x, 4) for x in range(1, 6)} | {(x, 12) for x in range(9, 14)})])
xpm("BMFELSEN", "#E0E0E0", [("#9A9A9A", {(3, 6), (4, 5), (5, 4), (6, 5), (7, 6), (11, 13), (12, 12), (13, 13)})])
xpm("BMGLETSCHER", "#F4FBFF", [("#9CC8E8", {(x, 3) for x in range(0, 7)} | {(x, 11) for x in range(8, 15)})])
xpm("BMHUNDEPARK", "#E0F8E0", [("#8FB58F", {(4, 4), (5, 4), (6, 5), (4, 6), (5, 6), (3, 5)})])
xpm("BMKNAST", "#D8D8D8", [("#8A8A8A", {(x, y) for x in (2, 6, 10, 14) for y in range(B)})])
xpm("BMFRIEDHOF", "#B8D8B0", [("#556655", kreuz(4, 4) | kreuz(12, 12))])
xpm("BMGARTEN", "#CDEBD8", [("#E08080", {(4, 4), (12, 12)}), ("#5E9E4E", {(4, 5), (12, 13)})])
xpm("BMBERGBAU", "#C8C0B8", [("#605850", {(3 + d, 3 + d) for d in range(5)} | {(7 - d, 3 + d) for d in range(5)})])
