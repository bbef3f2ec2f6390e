#pragma once
// World files: the six-line text beside a raster picture that tells where it
// lies. This reader takes lines 1 (x pixel size), 4 (y pixel size), 5 and 6
// (longitude and latitude of the picture's top-left outer corner); lines 2 and
// 3 (rotation) are not read. A pixel size of 1.0 or more is in metres, else in
// degrees; the corner is always in degrees.
//
// The world file has the picture's name with another extension, matched
// without regard to case, the first that exists in this order:
//   .bmp          -> .bpw, .bmpw, .wld           code 1
//   .jpg, .jpeg   -> .jgw, .jpgw, .jpegw, .wld   code 2
//   .png          -> .pgw, .pngw, .wld           code 3
// (.wld is the name GDAL writes.)
#include <QString>

// 1 BMP, 2 JPEG, 3 PNG; 0 when the picture is missing, its extension has no
// world file, no world file exists or can be opened, one of lines 1, 4, 5, 6
// is missing or not a finite decimal number in full ("." as decimal point),
// or the values place the picture nowhere (a pixel size of 0 or beyond 1e7,
// a corner latitude beyond ±90° or longitude beyond ±360°: the corner of a
// world file, platform::weltEckeMoeglich). A longitude past ±180° is given
// as it stands (the picture layer draws the frame where the view shows that
// meridian). The out values are set only when the result is not 0.
int readworldfile(const QString& path, double& xsize, double& ysize, double& lon0, double& lat0);

namespace project {

// The world file that belongs to a picture (empty when none exists), and the
// code of the picture's extension (0 when it has no world file kind).
int weltdateiArt(const QString& bild);
QString weltdateiPfad(const QString& bild);

} // namespace project
