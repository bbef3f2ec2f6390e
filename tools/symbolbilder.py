#!/usr/bin/env python3
"""Draws the point symbols of the map layers as XPM pictures into
resources/symbole/: pins, information signs, photo and video cameras, the
edit point and the animation frames of the video camera. Purple (#800080)
is the transparent colour of every symbol.
Run from the repository root: python3 tools/symbolbilder.py"""

import sys as _sys

if len(_sys.argv) > 1:
    # No arguments: --help prints the usage, anything else is a wrong call.
    _hilfe = _sys.argv[1] in ("-h", "--help")
    print("usage: python3 tools/symbolbilder.py   (no arguments; run from the repository root)\n" + __doc__,
          file=_sys.stdout if _hilfe else _sys.stderr)
    _sys.exit(0 if _hilfe else 2)

import math
import os

ZIEL = os.path.join('resources', 'symbole')
FARBEN = {
    ' ': '#800080',  # transparent
    'k': '#000000',  # outline / body (black set)
    'b': '#0000FF',  # outline / body (blue set)
    'w': '#FFFFFF',
    'g': '#808080',
    'r': '#FF0000',
    'y': '#FFFF00',
}


class Bild:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.p = [[' '] * w for _ in range(h)]

    def setze(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def rechteck(self, x0, y0, x1, y1, c):  # inclusive
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.setze(x, y, c)

    def rahmen(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.setze(x, y0, c)
            self.setze(x, y1, c)
        for y in range(y0, y1 + 1):
            self.setze(x0, y, c)
            self.setze(x1, y, c)

    def scheibe(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.25:
                    self.setze(x, y, c)

    def linie(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.setze(int(round(x0 + (x1 - x0) * i / n)), int(round(y0 + (y1 - y0) * i / n)), c)

    def gespiegelt(self):
        b = Bild(self.w, self.h)
        for y in range(self.h):
            b.p[y] = list(reversed(self.p[y]))
        return b

    def xpm(self, name):
        farben = sorted({c for zeile in self.p for c in zeile} | {' '})
        zeilen = ['/* XPM */', 'static const char *%s[] = {' % name.lower(),
                  '"%d %d %d 1",' % (self.w, self.h, len(farben))]
        zeilen += ['"%s c %s",' % (c, FARBEN[c]) for c in farben]
        zeilen += ['"%s"%s' % (''.join(z), ',' if i + 1 < self.h else '')
                   for i, z in enumerate(self.p)]
        zeilen.append('};')
        return '\n'.join(zeilen) + '\n'


def pin(gross, c):
    # The tip is the object's pixel: (5, 18) big, (3, 14) small.
    if gross:
        b = Bild(12, 20)
        b.scheibe(5, 5, 5, c)
        b.scheibe(4, 4, 1.5, 'w')
        b.rechteck(5, 10, 5, 18, c)
    else:
        b = Bild(8, 16)
        b.scheibe(3, 3, 3, c)
        b.setze(2, 2, 'w')
        b.rechteck(3, 6, 3, 14, c)
    return b


def info(gross, c):
    # A sign with an "i" on a post; the foot of the post is the object's pixel.
    if gross:
        b = Bild(12, 20)
        b.rechteck(0, 0, 11, 11, c)
        b.rechteck(1, 1, 10, 10, 'w')
        b.rechteck(5, 2, 6, 3, c)
        b.rechteck(5, 5, 6, 9, c)
        b.setze(4, 5, c)
        b.rechteck(4, 9, 7, 9, c)
        b.rechteck(5, 12, 5, 18, c)
    else:
        b = Bild(8, 16)
        b.rechteck(0, 0, 7, 8, c)
        b.rechteck(1, 1, 6, 7, 'w')
        b.setze(3, 2, c)
        b.rechteck(3, 4, 3, 6, c)
        b.rechteck(3, 9, 3, 14, c)
    return b


def fotocam(gross, c):
    # Camera body with lens; the lens centre is the object's pixel: (11, 11) big, (7, 6) small.
    if gross:
        b = Bild(24, 20)
        b.rechteck(8, 3, 15, 5, c)          # prism housing
        b.rechteck(1, 5, 22, 18, c)         # body
        b.rechteck(3, 7, 5, 8, 'w')         # flash window
        b.scheibe(11, 11, 5, 'w')
        b.scheibe(11, 11, 3.2, c)
        b.setze(10, 10, 'w')
    else:
        b = Bild(16, 12)
        b.rechteck(5, 0, 9, 1, c)
        b.rechteck(0, 2, 15, 11, c)
        b.setze(2, 3, 'w')
        b.scheibe(7, 6, 3, 'w')
        b.scheibe(7, 6, 1.5, c)
    return b


def spulen(b, cx, cy, r, phase, c):
    """A film reel with two spokes turned by the animation phase."""
    b.scheibe(cx, cy, r, c)
    b.scheibe(cx, cy, r - 1, 'w')
    a = math.pi / 4 * phase
    for k in (0, math.pi / 2):
        dx, dy = math.cos(a + k) * (r - 1), math.sin(a + k) * (r - 1)
        b.linie(int(round(cx - dx)), int(round(cy - dy)), int(round(cx + dx)), int(round(cy + dy)), c)


def videocam(gross, c, phase, richtung):
    """A film camera facing right (lens on the right); two reels on top that
    turn with the phase; a red lamp that blinks in the odd phases. Its
    centre is (11, 9) big and (7, 6) small; richtung 'l' mirrors it."""
    if gross:
        b = Bild(24, 20)
        spulen(b, 6, 4, 4, phase, c)
        spulen(b, 14, 4, 4, phase + 1, c)
        b.rechteck(2, 8, 17, 17, c)          # body
        b.linie(18, 12, 22, 9, c)            # lens hood
        b.linie(18, 13, 22, 16, c)
        b.rechteck(18, 12, 19, 13, c)
        b.linie(22, 9, 22, 16, c)
        b.rechteck(4, 10, 6, 11, 'r' if phase % 2 else 'w')
    else:
        b = Bild(16, 12)
        spulen(b, 4, 2, 2, phase, c)
        spulen(b, 9, 2, 2, phase + 1, c)
        b.rechteck(1, 5, 11, 11, c)
        b.linie(12, 8, 15, 6, c)
        b.linie(12, 8, 15, 10, c)
        b.linie(15, 6, 15, 10, c)
        b.setze(3, 7, 'r' if phase % 2 else 'w')
    return b.gespiegelt() if richtung == 'l' else b


def editpunkt(gross):
    # Circle with a cross, centred: (7, 7) big, (5, 5) small.
    n = 15 if gross else 11
    m = n // 2
    b = Bild(n, n)
    for i in range(360):
        a = math.radians(i)
        b.setze(int(round(m + (m - 0.5) * math.cos(a))), int(round(m + (m - 0.5) * math.sin(a))), 'b')
    b.linie(m, 1, m, n - 2, 'b')
    b.linie(1, m, n - 2, m, 'b')
    b.setze(m, m, 'r')
    return b


def main():
    os.makedirs(ZIEL, exist_ok=True)
    bilder = {}
    for gross, g in ((True, 'g'), (False, 'k')):
        for farbe, wort in (('k', 'schwarz'), ('b', 'blau')):
            bilder['Pin%s%s' % (g, wort)] = pin(gross, farbe)
            bilder['Info%s%s' % (g, wort)] = info(gross, farbe)
            bilder['Fotocam%s%s' % (g, wort)] = fotocam(gross, farbe)
        bilder['Videocam%sblau' % g] = videocam(gross, 'b', 0, 'r')
        for ph in range(5):
            bilder['Videocam%sm%d' % (g, ph)] = videocam(gross, 'k', ph, 'r')
        for ph in range(1, 5):
            bilder['Videocam%sr%d' % (g, ph)] = videocam(gross, 'k', ph, 'r')
            bilder['Videocam%sl%d' % (g, ph)] = videocam(gross, 'k', ph, 'l')
        bilder['Editpunkt%s' % g] = editpunkt(gross)
    for name, b in sorted(bilder.items()):
        with open(os.path.join(ZIEL, name + '.xpm'), 'w') as f:
            f.write(b.xpm(name))
    print(len(bilder), 'symbols written to', ZIEL)


if __name__ == '__main__':
    main()
