#!/usr/bin/python3
"""Prints the shorelines of the GSHHG "binned" coastline file of GMT (Debian
package gmt-gshhg-low, LGPL-3.0+) as text: one segment a block, a line
"> level" and then "lat lon" lines. tools/weltbild draws the default
background picture from it:

    /usr/bin/python3 scripts/kuestenlinien.py > /tmp/kueste.txt
    build/tools/weltbild /tmp/kueste.txt data/Default/DEFAULT_Welt.jpg

Needs python3-gdal (GDAL's netCDF multidimensional reader).
"""
import sys
from osgeo import gdal

pfad = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/gmt-gshhg/binned_GSHHS_l.nc"
ds = gdal.OpenEx(pfad, gdal.OF_MULTIDIM_RASTER)
if ds is None:
    sys.exit("cannot open " + pfad)
g = ds.GetRootGroup()


def feld(name):
    return g.OpenMDArray(name).ReadAsArray()


bin_minuten = int(feld("Bin_size_in_minutes")[0])
nx = int(feld("N_bins_in_360_longitude_range")[0])
erstes_segment = feld("Id_of_first_segment_in_a_bin")
segmente_im_bin = feld("N_segments_in_a_bin")
info = feld("Embedded_npts_levels_exit_entry_for_a_segment")
erster_punkt = feld("Id_of_first_point_in_a_segment")
dx = feld("Relative_longitude_from_SW_corner_of_bin")
dy = feld("Relative_latitude_from_SW_corner_of_bin")

groesse = bin_minuten / 60.0
schritt = groesse / 65535.0
anzahl_punkte = len(dx)
aus = sys.stdout
for b in range(len(erstes_segment)):
    lat_sw = 90.0 - (b // nx + 1) * groesse
    lon_sw = (b % nx) * groesse
    s0 = int(erstes_segment[b])
    for s in range(s0, s0 + int(segmente_im_bin[b])):
        p0 = int(erster_punkt[s])
        p1 = int(erster_punkt[s + 1]) if s + 1 < len(erster_punkt) else anzahl_punkte
        stufe = (int(info[s]) >> 6) & 7
        aus.write("> %d\n" % stufe)
        for p in range(p0, p1):
            lon = lon_sw + (int(dx[p]) & 0xFFFF) * schritt
            lat = lat_sw + (int(dy[p]) & 0xFFFF) * schritt
            if lon_sw >= 180.0:
                lon -= 360.0
            aus.write("%.5f %.5f\n" % (lat, lon))
