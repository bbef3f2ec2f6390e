#pragma once
// KML files into the working files: placemarks with a point become points of
// interest (Poi.dat), with a line string routes (Route.dat), with a gx:Track
// or gx:MultiTrack tracks (Track.dat). The file is read as XML by leseKml
// (project/kmlleser.h), whatever its line layout; a file that stops being
// well-formed keeps the placemarks completed before the fault. Names and
// descriptions are stored in the file's own encoding with their entities
// resolved (one the file does not declare stays as written). Points whose
// position cannot exist are left out and counted in one message.
#include <QString>

void importkml(const QString& path);
