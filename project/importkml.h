#pragma once
// KML files into the working files: placemarks with a point become points of
// interest (Poi.dat), with a line string routes (Route.dat), with a gx:Track
// tracks (Track.dat). The file is read line by line, not as XML: it expects
// one element per line, as KML writers lay it out, and recognises a small set
// of lines by exact comparison or by a contained closing tag. Texts are stored
// as the bytes of the file (entities are not decoded).
#include <QString>

void importkml(const QString& path);
