#!/usr/bin/env python3
"""Writes a large KML file for measuring: N placemarks, each one line string
of M vertices (a random walk around a given point), one tuple a line.

    scripts/grosse-kml.py OUT.kml [-n 50] [-m 100000] [--lat 38.75] [--lon -76.42]

The defaults (50 × 100,000 vertices around the sample project's centre) give
about 105 MB of KML and a Route.dat of 200 MB.
"""
import argparse
import random

p = argparse.ArgumentParser()
p.add_argument("out")
p.add_argument("-n", type=int, default=50, help="line strings")
p.add_argument("-m", type=int, default=100000, help="vertices per line string")
p.add_argument("--lat", type=float, default=38.75)
p.add_argument("--lon", type=float, default=-76.42)
p.add_argument("--seed", type=int, default=49)
a = p.parse_args()

rnd = random.Random(a.seed)
with open(a.out, "w", encoding="utf-8", newline="\n") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    f.write('<kml xmlns="http://www.opengis.net/kml/2.2">\n<Document>\n<name>Gross</name>\n')
    for i in range(a.n):
        lat = a.lat + rnd.uniform(-0.3, 0.3)
        lon = a.lon + rnd.uniform(-0.3, 0.3)
        f.write("<Placemark>\n<name>Linie %d</name>\n<LineString>\n<coordinates>\n" % (i + 1))
        zeilen = []
        for _ in range(a.m):
            lat = min(max(lat + rnd.uniform(-0.0004, 0.0004), a.lat - 0.6), a.lat + 0.6)
            lon = min(max(lon + rnd.uniform(-0.0004, 0.0004), a.lon - 0.6), a.lon + 0.6)
            zeilen.append("%.5f,%.5f,0\n" % (lon, lat))
        f.write("".join(zeilen))
        f.write("</coordinates>\n</LineString>\n</Placemark>\n")
    f.write("</Document>\n</kml>\n")
