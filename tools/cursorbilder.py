#!/usr/bin/env python3
"""Draws the twelve map cursors of Pelagor as 32 x 32 XPM pictures
(black outline, white fill, transparent elsewhere) into resources/cursors/.
Run from the repository root: python3 tools/cursorbilder.py"""

import sys as _sys

if len(_sys.argv) > 1:
    # No arguments: --help prints the usage, anything else is a wrong call.
    _hilfe = _sys.argv[1] in ("-h", "--help")
    print("usage: python3 tools/cursorbilder.py   (no arguments; run from the repository root)\n" + __doc__,
          file=_sys.stdout if _hilfe else _sys.stderr)
    _sys.exit(0 if _hilfe else 2)

import math
import os

N = 32


def leer():
    return [[' '] * N for _ in range(N)]


def setze(b, x, y, c):
    if 0 <= x < N and 0 <= y < N:
        b[y][x] = c


def linie(b, x0, y0, x1, y1, c='#'):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        setze(b, x0, y0, c)
        if x0 == x1 and y0 == y1:
            break
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def kreis(b, cx, cy, r, c='#'):
    for i in range(360):
        a = math.radians(i)
        setze(b, int(round(cx + r * math.cos(a))), int(round(cy + r * math.sin(a))), c)


def polygon(b, pts, fuell='.', rand='#'):
    ys = [p[1] for p in pts]
    for y in range(min(ys), max(ys) + 1):
        xs = []
        for i in range(len(pts)):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for i in range(0, len(xs) - 1, 2):
            for x in range(int(math.ceil(xs[i])), int(math.floor(xs[i + 1])) + 1):
                setze(b, x, y, fuell)
    for i in range(len(pts)):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
        linie(b, x0, y0, x1, y1, rand)


def kreuz(b, cx=15, cy=15, r=9, luecke=2):
    # a thin cross with a white halo so that it shows on dark charts
    for d in range(luecke, r + 1):
        for (x, y) in ((cx + d, cy), (cx - d, cy), (cx, cy + d), (cx, cy - d)):
            for (hx, hy) in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if b[hy][hx] == ' ':
                    setze(b, hx, hy, '.')
    for d in range(luecke, r + 1):
        for (x, y) in ((cx + d, cy), (cx - d, cy), (cx, cy + d), (cx, cy - d)):
            setze(b, x, y, '#')


def pfeil(winkel_grad):
    """An arrow whose tip touches the edge it points at; 0 = up, clockwise."""
    b = leer()
    a = math.radians(winkel_grad)
    dx, dy = math.sin(a), -math.cos(a)
    # tip on the square's border
    s = 15.5 / max(abs(dx), abs(dy))
    tip = (15.5 + dx * s, 15.5 + dy * s)
    px, py = -dy, dx
    def p(l, q):
        x = tip[0] - dx * l + px * q
        y = tip[1] - dy * l + py * q
        return (int(round(min(31, max(0, x)))), int(round(min(31, max(0, y)))))
    pts = [p(0, 0), p(11, 8), p(11, 3), p(22, 3), p(22, -3), p(11, -3), p(11, -8)]
    polygon(b, pts)
    return b


def ziel():
    b = leer()
    kreis(b, 15, 15, 10, '.')
    kreis(b, 15, 15, 9)
    kreis(b, 15, 15, 4)
    kreuz(b, r=14, luecke=1)
    return b


def punkt():
    b = leer()
    # a pin standing on its point at (15, 31)
    pts = [(15, 31), (9, 16), (8, 11), (10, 5), (15, 2), (20, 5), (22, 11), (21, 16)]
    polygon(b, pts)
    kreis(b, 15, 10, 3)
    return b


def route():
    b = leer()
    kreuz(b)
    polygon(b, [(18, 2), (28, 5), (18, 8)])
    linie(b, 18, 2, 18, 12)
    return b


def mess():
    b = leer()
    kreuz(b)
    # a pair of dividers
    linie(b, 24, 2, 19, 13)
    linie(b, 24, 2, 29, 13)
    kreis(b, 24, 3, 1)
    return b


def schreibe(name, b):
    zeilen = ['"%s"' % ''.join(r) for r in b]
    text = ('/* XPM */\nstatic char *%s[] = {\n"32 32 3 1",\n'
            '"  c None",\n"# c #000000",\n". c #FFFFFF",\n' % name)
    text += ',\n'.join(zeilen) + '\n};\n'
    with open(os.path.join('resources', 'cursors', name + '.xpm'), 'w') as f:
        f.write(text)


if __name__ == '__main__':
    os.makedirs(os.path.join('resources', 'cursors'), exist_ok=True)
    schreibe('crZiel', ziel())
    schreibe('crPunkt', punkt())
    schreibe('crRoute', route())
    schreibe('crMess', mess())
    for name, w in (('crOben', 0), ('crRechtsOben', 45), ('crRechts', 90), ('crRechtsUnten', 135),
                    ('crUnten', 180), ('crLinksUnten', 225), ('crLinks', 270), ('crLinksOben', 315)):
        schreibe(name, pfeil(w))
