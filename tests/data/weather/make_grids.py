#!/usr/bin/env python3
"""Writes the current and wind grid fixtures of the weather tests from known
values: an 80-byte header (little-endian: int32 scale limit at 8, int32
latitude and longitude of cell (0, 0) in 1e-7 degree at 16 and 20, int32 last
row and last column at 32 and 36, float64 latitude and longitude step at 48
and 56), then the rows of 8-byte cells (int32 direction in radians x 1000,
int32 speed in knots x 500).

    python3 make_grids.py     (writes into this folder)
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

LAT0, LON0 = 54.1, 11.85        # cell (0, 0); rows run south, columns east
DLAT, DLON = -0.05, 0.1


def header(rows, cols, limit=10000000, lat0=LAT0, lon0=LON0, dlat=DLAT, dlon=DLON):
    h = bytearray(80)
    struct.pack_into('<i', h, 8, limit)
    struct.pack_into('<ii', h, 16, round(lat0 * 1e7), round(lon0 * 1e7))
    struct.pack_into('<ii', h, 32, rows - 1, cols - 1)
    struct.pack_into('<dd', h, 48, dlat, dlon)
    return bytes(h)


def cell(degrees, knots):
    direction = -1000000 if degrees is None else round(math.radians(degrees) * 1000)
    speed = -1 if knots is None else round(knots * 500)
    return struct.pack('<ii', direction, speed)


def grid(values, **kw):
    rows, cols = len(values), len(values[0])
    body = b''.join(cell(d, s) for row in values for (d, s) in row)
    return header(rows, cols, **kw) + body


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


# Currents at 7 March 2024 12:45: one speed per colour step, a cell without
# value (None speed) and one of 0.05 kn (registered, not drawn).
CURR_1245 = [
    [(0, 0.3), (45, 0.5), (90, 1.0), (135, 1.5)],
    [(180, 2.0), (225, 2.5), (270, 3.0), (315, 4.2)],
    [(10, 0.05), (20, None), (30, 0.99), (300, 1.2)],
]
# The same grid at 13:00: every current turned by 180 degrees.
CURR_1300 = [[(None if d is None else (d + 180) % 360, s) for (d, s) in row] for row in CURR_1245]
# Winds at 12:45: calm, bare staff, half barb, one barb, one and a half,
# pennant alone, pennant and half barb, the variable sign, 120 kn (square
# only), 310 degrees at 20 kn, 25 kn and no value.
WIND_1245 = [
    [(0, 0), (90, 2), (90, 5), (90, 10)],
    [(90, 15), (180, 48), (310, 55), (0, 99)],
    [(0, 120), (310, 20), (45, 25), (0, None)],
]
WIND_1300 = [[(d, s if s is None else s + 5) for (d, s) in row] for row in WIND_1245]

write('Curr00202403071245.dat', grid(CURR_1245))
write('Curr00202403071300.dat', grid(CURR_1300))
write('Wind00202403071245.dat', grid(WIND_1245))
write('Wind00202403071300.dat', grid(WIND_1300))
# The series of cell (column 2, row 1) for the grid-point window: three more
# time steps; at 18:00 the cell has no direction (left out of the series);
# a file of 10 March (three days after 7 March) is not listed.
write('Curr00202403061800.dat', grid(CURR_1245))
write('Curr00202403071800.dat', grid([[(d, s) if (r, c) != (1, 2) else (None, s)
                                       for c, (d, s) in enumerate(row)] for r, row in enumerate(CURR_1245)]))
write('Curr00202403090600.dat', grid(CURR_1300))
write('Curr00202403100000.dat', grid(CURR_1245))
# Broken files: a header that announces 50 rows but holds 2 (and half a
# third), a header with 5000 columns, and a header cut at 50 bytes.
write('Curr01202403071245.dat', header(50, 4, lat0=LAT0 - 0.025)
      + b''.join(cell(d, s) for row in CURR_1245[:2] for (d, s) in row) + cell(0, 1.0)[:4])
write('Curr02202403071245.dat', header(1, 5000) + cell(0, 1.0) * 16)
write('Curr03202403071245.dat', header(3, 4)[:50])
